#pragma once
// The sun: a directional light shining along its object's forward (+z) axis,
// and the ambient light of the scene, brighter from the sky than from the
// ground. The renderer uses the first active Light it finds.
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"

namespace eng {

class Light : public Behaviour {
  ENG_BEHAVIOUR(Light)

 public:
  glm::vec3 color{1.0f, 0.96f, 0.88f};
  float intensity = 1.0f;
  glm::vec3 ambientSky{0.42f, 0.48f, 0.58f};
  glm::vec3 ambientGround{0.24f, 0.22f, 0.20f};

  void describe(Describer& d) override;
};

}  // namespace eng
