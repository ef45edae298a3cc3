#pragma once
// The camera swinging round with the car through the drift, on the chase
// camera. While the turn is in progress (the rig's ShakeScreen says so) the
// camera is drawn toward a point behind and above the car in the car's own
// axes, so it rides round the spin and comes out of it behind the car,
// looking down the road home at the rival. Outside the turn it does nothing:
// the chase camera (lookat) has the camera to itself.
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

class ShakeScreen;

class ChaseSwing : public eng::Behaviour {
  ENG_BEHAVIOUR(ChaseSwing)

 public:
  eng::Ref<eng::Object> car;        // the car the camera watches
  eng::Ref<ShakeScreen> shake;      // the rig's; its drftng flag is the turn
  glm::vec3 offset{0.0f, 4.0f, -9.5f};  // where the camera swings to, in the car's axes (heading only)
  float rate = 2.5f;                // share of the way per second of frame time

  void describe(eng::Describer& d) override;
  void afterUpdate() override;

  // A point at offset (in the axes of a car with this heading, degrees about
  // y) from the car's position.
  static glm::vec3 swingPoint(const glm::vec3& carPosition, float headingDeg, const glm::vec3& offset);

 private:
  bool swinging_ = false;     // the turn was on last frame
  float lastHeading_ = 0.0f;  // the car's heading then
};
