#pragma once
// The run to the line seen from the side, on the chase camera: on the way
// home, over the last stretch before the finish line, while the two cars
// are close, the camera is drawn out beside the player's car, low, level
// with the middle of the two along the road, so a close finish shows both
// side by side, whoever leads. Cars further apart than that stay in the
// chase shot, which frames them better from behind. Before that stretch,
// and outbound, it does nothing: the chase camera (lookat) has the camera
// to itself.
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

class ChaseSideShot : public eng::Behaviour {
  ENG_BEHAVIOUR(ChaseSideShot)

 public:
  eng::ObjectRef car;    // the player's car, watched
  eng::ObjectRef rival;  // the other car: the one tagged "Opponent" when not set; without it the shot centres on the car
  float finishZ = 0.0f;  // the finish line on the way home
  float reach = 60.0f;   // m before the line the shot begins
  float side = 6.5f;     // m out from the car, on the camera's side of the road (+x)
  float height = 1.3f;   // m above the car's origin
  float lead = 6.0f;     // the most the shot moves along the road off the car, m
  float close = 10.0f;   // m along the road between the cars, at most, for the shot
  float rate = 2.5f;     // share of the way per second of frame time

  void describe(eng::Describer& d) override;
  void start() override;
  void afterUpdate() override;

  bool active() const { return active_; }
  // Where the camera is drawn to for these two cars.
  glm::vec3 shotPoint(const glm::vec3& carAt, const glm::vec3* rivalAt) const;

 private:
  bool active_ = false;
};
