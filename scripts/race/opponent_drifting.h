#pragma once
// The opponent's turn at the drift point, on the opponent's car: it spins
// under full steering with the auto-throttle halted for 1.5 s, then under
// drive until its heading passes 179.25, where it is set straight at 180
// and locked on course.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace eng {
class VehicleController;
}

class OpponentDrifting : public eng::Behaviour {
  ENG_BEHAVIOUR(OpponentDrifting)

 public:
  static constexpr float kTurnSteer = 1.0f;          // full lock for the spin
  static constexpr float kSecondPhaseDelay = 1.5f;  // Drift to starting, game time
  static constexpr float kStraightenAbove = 179.25f;  // heading (degrees) that ends the turn
  static constexpr float kFinalHeading = 180.0f;

  eng::Ref<eng::VehicleController> vc;  // the opponent's car, from its own object

 private:
  bool d = false;  // second phase: the car may now be straightened

 public:
  bool Drifted = false;  // the turn has begun (read by the progress bar)

  void describe(eng::Describer& desc) override;
  void created() override;
  void afterUpdate() override;

  void Drift();
  void starting();
};
