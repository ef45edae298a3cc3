#pragma once
// Draws the object's MeshFilter mesh with a material. Objects off screen are
// skipped by their bounds.
#include "platform/core/behaviour.h"
#include "platform/render/material.h"

namespace eng {

class MeshRenderer : public Behaviour {
  ENG_BEHAVIOUR(MeshRenderer)

 public:
  MeshRenderer() = default;
  explicit MeshRenderer(const Material& m) : material(m) {}

  Material material;

  void describe(Describer& d) override;
};

}  // namespace eng
