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
  // Of a long strip drawn in pieces (mesh_pieces.h): the stretch of its own
  // z, coveredFrom to coveredTo, that another mesh lies over (one road
  // section over the other); the pieces wholly inside it are not drawn.
  // Covers nothing while coveredTo <= coveredFrom.
  float coveredFrom = 0.0f;
  float coveredTo = 0.0f;

  void describe(Describer& d) override;
};

}  // namespace eng
