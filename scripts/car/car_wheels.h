#pragma once
// Puts the wheel models where the body's arches are, sprung and turned as the
// vehicle model says. It only shows what the car does; it never changes how
// it drives.
#include <array>

#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

class CarWheels : public eng::Behaviour {
  ENG_BEHAVIOUR(CarWheels)

 public:
  // Front left, front right, rear left, rear right, and where each sits on
  // the body (the spring moves it up and down from there).
  std::array<eng::ObjectRef, 4> wheels;
  std::array<glm::vec3, 4> rest{};

  void describe(eng::Describer& d) override;
  void afterUpdate() override;
};
