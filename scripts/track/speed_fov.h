#pragma once
// The field-of-view push, on the chase camera: the view widens with speed
// above 100 km/h and widens further while the booster burns, so speed reads
// as the road rushing out of the frame. Smoothed, so a gear change or the
// booster's first frame never snaps the view.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace eng {
class Camera;
class VehicleController;
}  // namespace eng

class SpeedFov : public eng::Behaviour {
  ENG_BEHAVIOUR(SpeedFov)

 public:
  eng::Ref<eng::VehicleController> rc;
  eng::Ref<eng::Camera> camera;
  float baseFov = 60.0f;        // degrees, at or below 100 km/h
  float speedPush = 12.0f;      // degrees more at 300 km/h
  float boostPush = 8.0f;       // degrees more while the booster burns
  float smoothing = 3.0f;       // share of the way per second

  void describe(eng::Describer& d) override;
  void afterUpdate() override;

  // The field of view this speed and booster ask for.
  float target(float speedKmh, bool boosting) const;
};
