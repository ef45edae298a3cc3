#pragma once
// The tutorial level's coach: it freezes the game at the three moments the
// player must act and shows a pointing hand at the control to press: the rev
// needle in the shift window (gears 1 to 4), the drift button up, and 0.75 s
// after the car reaches the fifth gear on the way back (the booster). The
// controls bound to Clicked resume the game and take the hands away.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace eng {
class VehicleController;
}
class Drifting;

class toturialManager : public eng::Behaviour {
  ENG_BEHAVIOUR(toturialManager)

 public:
  // The single-player shift window on the needle, open at both ends (degrees).
  static constexpr float kWindowLower = 225.0f;
  static constexpr float kWindowUpper = 238.0f;
  static constexpr int kShiftLessonTopGear = 3;   // gears 0..3 (counted from 0)
  static constexpr int kBoostLessonGear = 4;      // from this gear on, after the drift
  static constexpr float kBoostLessonDelay = 0.75f;
  static constexpr float kBoostLessonRetry = 0.05f;  // a booster lesson due in a pause asks again this often

  // Fields in the game's declaration order.
  eng::Ref<eng::Object> needle;         // the player's rev needle
  eng::Ref<eng::Object> ShiftingHand;   // points at the gear-up control
  eng::Ref<eng::Object> DriftingHand;   // points at the drift button
  eng::Ref<eng::Object> BoostHand;      // points at the booster
  eng::Ref<eng::VehicleController> rc;  // the car tagged "Player", found before the first frame

 private:
  eng::Ref<Drifting> drf;  // that car's drift

 public:
  eng::Ref<eng::Object> DrftngButton;  // the drift button

 private:
  bool chk = false;  // the booster lesson has been scheduled

 public:
  void describe(eng::Describer& d) override;
  void start() override;
  void afterUpdate() override;

  // Bound to controls.
  void Clicked();
  // Timed call.
  void showBooster();
};
