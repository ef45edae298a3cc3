#pragma once
// Keeps turning its object (a camera) toward a target each frame, after all
// updates have moved things. Enable or disable it like any behaviour.
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace eng {

class LookAtFollower : public Behaviour {
  ENG_BEHAVIOUR(LookAtFollower)

 public:
  ObjectRef target;
  glm::vec3 offset{0.0f, 0.0f, 0.0f};  // added to the target's position (aim above a car's roof)
  // 0 turns at once; otherwise the share of the remaining turn closed per
  // second (frame-rate dependent, like the game's other smoothing).
  float smoothing = 0.0f;

  void SetTarget(Transform& t);
  void SetTarget(Object* o);

  void describe(Describer& d) override;
  void afterUpdate() override;
};

}  // namespace eng
