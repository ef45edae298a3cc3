#pragma once
// RpmDashboard: turns the rev needles. Every frame the first needle's
// rotation about z becomes -(rpm / 50) degrees of the first player's car
// (neither opponentCar nor secondPlayer) and the second needle's that of the
// secondPlayer car; in the two-player scene "level11" the dial is wider and
// the divisor is 50 x 2.12. The needles' other two angles are kept. Read
// back as a local angle, a needle stands at 360 - rpm / 50, falling as the
// engine speed rises.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace eng {

class VehicleController;

class RpmDashboard : public Behaviour {
  ENG_BEHAVIOUR(RpmDashboard)

 public:
  static constexpr float kRpmPerDegree = 50.0f;
  static constexpr float kTwoPlayerScale = 2.12f;
  static constexpr const char* kTwoPlayerScene = "level11";

  ObjectRef needle;   // the first player's
  ObjectRef needle2;  // the second player's (two-player scene)

  void describe(Describer& d) override;
  void update() override;

  // The cars the two needles follow, or null.
  static VehicleController* firstPlayerCar(Engine& engine);
  static VehicleController* secondPlayerCar(Engine& engine);
};

}  // namespace eng
