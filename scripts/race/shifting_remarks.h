#pragma once
// The gear-shift gauges. Neither changes gear nor moves the needle: each
// watches its car, and on the first frame of a gear change reads the rev
// needle's angle and judges the change early, perfect or late against the
// shift window, showing the remark for half a second while the driver plays
// the gear-change clip. Every frame it also sets the green and red bars from
// the needle and offers the booster by its rule.
//
// The needle's local angle falls as the engine speed rises: an angle above
// the window is still short of it, an angle below it has passed it.
//
// ShiftingRemarks is the first player's gauge (the only one of a single-player
// level); otherShiftingRemarks the second player's in "level11".
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace eng {
class VehicleController;
}
class Drifting;

// The shift window on the needle, open at both ends (degrees).
struct ShiftWindow {
  float lower;
  float upper;
};

class ShiftingRemarks : public eng::Behaviour {
  ENG_BEHAVIOUR(ShiftingRemarks)

 public:
  static constexpr ShiftWindow kWindow{225.0f, 238.0f};         // single-player levels
  static constexpr ShiftWindow kWindowLevel11{295.0f, 303.0f};  // the two-player scene's needle scale
  static constexpr float kRemarkTime = 0.5f;                    // a judged shift to disable
  static constexpr int kBoosterGear = 3;                        // the fourth gear (counted from 0)

  // Fields in the game's declaration order.
  eng::Ref<eng::Object> needle;  // rev needle; only its local rotation about z is read
  eng::Ref<eng::Object> Early;
  eng::Ref<eng::Object> Late;
  eng::Ref<eng::Object> Perfect;
  eng::Ref<eng::VehicleController> rc;  // the car tagged "Player", found before the first frame
  eng::Ref<eng::Object> GreenBar;
  eng::Ref<eng::Object> RedBar;
  eng::Ref<eng::Object> Driver;   // tagged "driver", with the clips "gearshifting" and "normal"
  eng::Ref<eng::Object> booster;  // button with the vehicle package's BoostButton
  eng::Ref<eng::Object> effect;   // tagged "eff"; may be missing

 private:
  eng::Ref<Drifting> drf;  // the player's drift; the booster waits for it outside "level11"
  bool checker = false;    // the current gear change has been judged

 public:
  void describe(eng::Describer& d) override;
  void start() override;
  void afterUpdate() override;

  void disable();
};

class otherShiftingRemarks : public eng::Behaviour {
  ENG_BEHAVIOUR(otherShiftingRemarks)

 public:
  static constexpr ShiftWindow kWindow{295.0f, 303.0f};
  static constexpr float kRemarkTime = ShiftingRemarks::kRemarkTime;
  static constexpr int kBoosterGear = ShiftingRemarks::kBoosterGear;

  eng::Ref<eng::Object> needle;
  eng::Ref<eng::Object> Early;
  eng::Ref<eng::Object> Late;
  eng::Ref<eng::Object> Perfect;
  eng::Ref<eng::VehicleController> rc;  // the car tagged "player1"
  eng::Ref<eng::Object> GreenBar;
  eng::Ref<eng::Object> RedBar;
  eng::Ref<eng::Object> Driver;  // tagged "driver1"
  eng::Ref<eng::Object> booster;
  eng::Ref<eng::Object> effect;  // tagged "eff"; may be missing

 private:
  bool checker = false;

 public:
  void describe(eng::Describer& d) override;
  void start() override;
  void afterUpdate() override;

  void disable();
};
