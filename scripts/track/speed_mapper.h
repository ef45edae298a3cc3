#pragma once
// The speed blur, on the chase camera: above 100 km/h the camera's motion
// blur creeps up toward a strong setting; at or below it the blur is off at
// once.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace eng {
class MotionBlurEffect;
class VehicleController;
}  // namespace eng

class speedMapper : public eng::Behaviour {
  ENG_BEHAVIOUR(speedMapper)

 public:
  static constexpr float kBlurSpeedKmh = 100.0f;  // blur only strictly above this
  static constexpr float kBlurTarget = 0.8f;      // the amount the blur approaches
  static constexpr float kBlurRate = 0.2f;        // share of the gap closed per second of frame time

  // Fields in the game's declaration order.
  eng::Ref<eng::VehicleController> rc;  // the car whose speed drives the blur
  eng::Ref<eng::MotionBlurEffect> mb;   // the camera's motion blur

  void describe(eng::Describer& d) override;
  void afterUpdate() override;
};
