// The gearbox and the engine: shiftUp and its refusals, the gear-change
// time, engine speed through the gears, the automatic gearbox, the booster.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/vehicle/tests/vehicle_fixture.h"
#include "platform/vehicle/vehicle_controls.h"

namespace eng::testing {
namespace {

using Gearbox = VehicleTest;

// Engine speed the wheels ask for, from the car's speed along itself.
float wheelRpm(const VehicleController& vc, float forwardSpeed) {
  // Speed over wheel radius is the wheel's turn rate in radians per second; the gear and final
  // drive ratios bring it to the engine, and 60 / 2 pi makes it rpm. The gear is a zero-based
  // index, so first gear is 0.
  const CarSpec& s = vc.spec;
  return forwardSpeed / s.wheelRadius * s.gearRatios[vc.gear] * s.finalDrive * 60.0f / (2.0f * 3.14159265f);
}

TEST_F(Gearbox, ShiftUpIsIgnoredInEachOfItsThreeCases) {
  road();
  struct Case {
    const char* name;
    std::function<void(VehicleController&)> setUp;
  };
  const Case cases[] = {
      {"automatic gearbox on", [](VehicleController& vc) { vc.autoGearbox = true; }},
      {"top gear", [](VehicleController& vc) { vc.gear = vc.spec.topGear(); }},
      {"while shifting", [](VehicleController& vc) { vc.shiftUp(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VehicleController& vc = car(testCar());
    steps(2);
    c.setUp(vc);
    // One step hands the set-up to the model and publishes the result. For the third case it is
    // far shorter than the 0.4 s change, so the second tap still lands inside the first one.
    steps(1);
    const int gear = vc.gear;
    const bool shifting = vc.isShifting;
    vc.shiftUp();
    EXPECT_EQ(vc.gear, gear);
    EXPECT_EQ(vc.isShifting, shifting);
    engine().destroy(vc.object());
    // A frame of zero length runs before the next car is built on the same spot.
    frames(1, 0.0f);
  }
}

// A write to gear or autoGearbox counts from the moment it is made: a
// shiftUp in the same frame works from it, and the next physics step keeps it.
TEST_F(Gearbox, GearboxWritesHoldAtOnceForShiftUpAndTheNextStep) {
  road();
  struct Case {
    const char* name;
    std::function<void(VehicleController&)> write;  // made just before the tap
    // The tap must count from the gear just written: 0 gives 1 and 2 gives 3, where the model's
    // older gear 4 would have given 5.
    int gearAfterTap;
    bool shifting;
  };
  const Case cases[] = {
      {"gear reset to 0 (the drift), then a tap", [](VehicleController& vc) { vc.gear = 0; }, 1, true},
      {"gear 2 written, then a tap", [](VehicleController& vc) { vc.gear = 2; }, 3, true},
      {"automatic gearbox switched on, then a tap", [](VehicleController& vc) { vc.autoGearbox = true; }, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VehicleController& vc = car(testCar());
    steps(2);
    // Writing the field puts the gear in directly, with no change to wait out, which the two
    // asserts below confirm before the case begins.
    vc.gear = 4;
    steps(2);
    ASSERT_EQ(vc.gear, 4);
    ASSERT_FALSE(vc.isShifting);
    c.write(vc);
    vc.shiftUp();
    EXPECT_EQ(vc.gear, c.gearAfterTap);
    EXPECT_EQ(vc.isShifting, c.shifting);
    // A stale gear in the model would be published over the field by these steps, so the gear is
    // checked again after them.
    steps(3);
    EXPECT_EQ(vc.gear, c.gearAfterTap) << "the model never puts its old gear back";
    engine().destroy(vc.object());
    frames(1, 0.0f);
  }
  // And the other way: a manual gearbox written this frame takes the tap.
  VehicleController& vc = car(testCar());
  vc.autoGearbox = true;
  steps(2);
  // The model still holds the automatic setting from the last step; shiftUp copies the field
  // across first, otherwise it would refuse the tap.
  vc.autoGearbox = false;
  vc.shiftUp();
  EXPECT_EQ(vc.gear, 1);
  EXPECT_TRUE(vc.isShifting);
}

TEST_F(Gearbox, AShiftLastsTheCarsGearChangeTimeAndTakesNoThrottle) {
  road();
  // Two identical cars on two lanes; one keeps its foot down through the
  // change, the other lifts. Nothing of it may reach the wheels.
  VehicleController& flat = car(testCar(), 2.5f);
  VehicleController& lift = car(testCar(), -2.5f);
  steps(25);
  flat.throttle = lift.throttle = 1.0f;
  // Up to here both cars have had the same inputs, so from the change onwards the throttle is the
  // one difference between them.
  ASSERT_TRUE(stepUntil([&] { return flat.rpm > 5000.0f; }, 10.0f));
  flat.shiftUp();
  lift.shiftUp();
  EXPECT_TRUE(flat.isShifting);
  EXPECT_EQ(flat.gear, 1) << "the gear number moves on at once";
  lift.throttle = 0.0f;

  int shiftingSteps = 0;
  // The cap of 200 steps, 4 s, ends the loop if a change never finishes; the step count check then
  // fails.
  while (flat.isShifting && shiftingSteps < 200) {
    steps(1);
    ++shiftingSteps;
    EXPECT_FLOAT_EQ(flat.speedKmh, lift.speedKmh) << "step " << shiftingSteps << " of the change";
  }
  // For this car 0.4 s in steps of 0.02 s is 20 steps; the leeway of one step below absorbs
  // rounding.
  const int expected = static_cast<int>(std::ceil(flat.spec.shiftTime / Time::kFixedStep));
  EXPECT_NEAR(shiftingSteps, expected, 1) << "isShifting lasts the car's gear-change time";
  EXPECT_FALSE(lift.isShifting);

  // Drive is back: the car with its foot down pulls away.
  steps(25);
  EXPECT_GT(flat.speedKmh, lift.speedKmh + 1.0f);
}

// A change of gear pays for its moment: how long it goes without drive and
// what it costs once the gear is in, by the engine speed it was begun at.
TEST_F(Gearbox, AChangeOfGearCostsByTheEngineSpeedItWasBegunAt) {
  const CarSpec spec = testCar();
  struct Case {
    const char* name;
    float rpm;
    float changeTime;  // s without drive
    float loss;        // s against a change of shiftTime that costs nothing more
  };
  const float t = spec.shiftTime, early = spec.earlyShiftLoss, late = spec.lateShiftLoss;
  const float band = spec.powerBandHighRpm - spec.powerBandLowRpm;
  const Case cases[] = {
      {"in the band, its middle", spec.powerBandLowRpm + 0.5f * band, t * spec.cleanShiftShare, -t * (1 - spec.cleanShiftShare)},
      {"in the band, its bottom", spec.powerBandLowRpm, t * spec.cleanShiftShare, -t * (1 - spec.cleanShiftShare)},
      {"in the band, its top", spec.powerBandHighRpm, t * spec.cleanShiftShare, -t * (1 - spec.cleanShiftShare)},
      {"500 rpm short", spec.powerBandLowRpm - 500.0f, t, 0.5f * early},
      {"1,000 rpm short", spec.powerBandLowRpm - 1000.0f, t, early},
      {"3,000 rpm short: no worse", spec.powerBandLowRpm - 3000.0f, t, early},
      {"half way to the limiter", spec.powerBandHighRpm + 0.5f * (spec.limiterRpm - spec.powerBandHighRpm), t, 0.5f * late},
      {"on the limiter", spec.limiterRpm, t, late},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(spec.gearChangeTime(c.rpm), c.changeTime, 1e-5f);
    EXPECT_NEAR(spec.gearChangeTime(c.rpm) - t + spec.shiftPenalty(c.rpm), c.loss, 1e-5f);
  }
}

// The change's figure is drive the car really loses: two cars change up
// together, short of the band, one of them built to pay nothing for it; the
// other falls behind, by less than the seconds of drive its shiftLoss
// reports (the engine, back low in its range, pulls a little harder after
// the bog) but by a good share of them, and the change itself takes the
// car's shiftTime on both.
TEST_F(Gearbox, AnEarlyChangeCostsTheCarTheTimeItsFigureSays) {
  road();
  CarSpec free = testCar();
  free.earlyShiftLoss = 0.0f;
  VehicleController& paying = car(testCar(), 2.5f);
  VehicleController& forgiven = car(free, -2.5f);
  steps(25);
  paying.throttle = forgiven.throttle = 1.0f;
  ASSERT_TRUE(stepUntil([&] { return paying.rpm > 5100.0f; }, 10.0f));
  paying.shiftUp();
  forgiven.shiftUp();
  const float shortBy = (paying.spec.powerBandLowRpm - 5100.0f) / 1000.0f;
  EXPECT_NEAR(paying.shiftLoss, paying.spec.earlyShiftLoss * shortBy, 0.05f);
  EXPECT_NEAR(forgiven.shiftLoss, 0.0f, 1e-5f);
  int shifting = 0;
  while (paying.isShifting && shifting < 200) {
    steps(1);
    ++shifting;
  }
  EXPECT_NEAR(shifting, static_cast<int>(std::ceil(paying.spec.shiftTime / Time::kFixedStep)), 1);
  steps(150);  // the bog is over
  const float gap = forgiven.transform().position().z - paying.transform().position().z;
  const float lag = gap / (paying.speedKmh / 3.6f);
  EXPECT_GT(lag, 0.3f * paying.shiftLoss) << "gap " << gap << " m";
  EXPECT_LT(lag, paying.shiftLoss) << "gap " << gap << " m";
}

TEST_F(Gearbox, EngineSpeedFollowsTheWheelsSoAChangeUpDropsTheNeedle) {
  road();
  VehicleController& vc = car(testCar());
  steps(25);
  vc.throttle = 1.0f;
  ASSERT_TRUE(stepUntil([&] { return vc.rpm > 6000.0f; }, 10.0f));
  const float forward = vc.speedKmh / 3.6f;
  // The wheels' figure is worked out from the road speed alone, so agreement shows that engine and
  // wheels turn together.
  EXPECT_NEAR(vc.rpm, wheelRpm(vc, forward), 40.0f) << "no slip once the clutch is in";

  const float before = vc.rpm;
  vc.shiftUp();
  ASSERT_TRUE(stepUntil([&] { return !vc.isShifting; }, 2.0f));
  const float ratio = vc.spec.gearRatios[1] / vc.spec.gearRatios[0];
  // The car's speed hardly alters during the change, so engine speed scales with the ratio of
  // second gear to first; the 200 rpm allows for what speed it does gain or lose.
  EXPECT_NEAR(vc.rpm, before * ratio, 200.0f) << "the needle falls by the gear step";
  EXPECT_LT(vc.rpm, kShiftWindowLowRpm);
}

TEST_F(Gearbox, WithoutAChangeTheNeedleSitsOnTheLimiter) {
  road();
  VehicleController& vc = car(testCar());
  steps(25);
  vc.throttle = 1.0f;
  ASSERT_TRUE(stepUntil([&] { return vc.rpm >= vc.spec.limiterRpm - 100.0f; }, 10.0f));
  const float speed = vc.speedKmh;
  // Nobody shifts for this manual car, so for 50 steps, one second, the engine speed must stay
  // within 100 rpm below the limiter and not pass it.
  for (int i = 0; i < 50; ++i) {
    steps(1);
    EXPECT_GT(vc.rpm, vc.spec.limiterRpm - 100.0f);
    EXPECT_LE(vc.rpm, vc.spec.limiterRpm);
  }
  EXPECT_LT(vc.speedKmh, speed + 2.0f) << "a second on the limiter gains next to nothing";
}

TEST_F(Gearbox, TheAutomaticGearboxChangesUpAtTheCarsEngineSpeed) {
  road();
  CarSpec spec = testCar();
  spec.autoShiftRpm = 5800.0f;
  VehicleController& vc = car(spec);
  vc.autoGearbox = true;
  steps(25);
  vc.throttle = 1.0f;
  float peak = 0.0f;
  ASSERT_TRUE(stepUntil([&] {
    // The gear number moves on as the change starts, so readings taken while shifting are left out
    // and the peak is the last engine speed seen in first gear.
    if (!vc.isShifting) peak = std::max(peak, vc.rpm);
    return vc.gear == 1;
  }, 10.0f));
  EXPECT_NEAR(peak, 5800.0f, 150.0f);
  ASSERT_TRUE(stepUntil([&] { return vc.gear == 3; }, 30.0f)) << "and on through the gears";
}

TEST_F(Gearbox, AnOpponentCarIgnoresTheGearUpControlsAndShiftsByItself) {
  road();
  VehicleController& player = car(testCar(), 2.5f);
  // The mark is set while the car is being built, before its start() runs, because that is where
  // an opponent is switched to the automatic gearbox.
  VehicleController& opponent = car(testCar(), -2.5f, [](VehicleController& vc) { vc.opponentCar = true; });
  VehicleController& second = car(testCar(), 7.5f, [](VehicleController& vc) { vc.secondPlayer = true; });
  Object& buttons = engine().createObject("Buttons");
  auto& firstUp = buttons.add<GearUpButton>();
  auto& secondUp = buttons.add<GearUpButton>();
  secondUp.secondPlayer = true;
  steps(2);
  EXPECT_TRUE(opponent.autoGearbox) << "an opponent car always starts on the automatic gearbox";
  EXPECT_FALSE(player.autoGearbox);

  firstUp.press();
  EXPECT_EQ(player.gear, 1);
  EXPECT_EQ(second.gear, 0) << "the first player's control leaves the second player's car alone";
  EXPECT_EQ(opponent.gear, 0);

  // An automatic gearbox would refuse the tap by itself. With it off, a gear still at 0 shows that
  // the control passed the opponent over.
  opponent.autoGearbox = false;  // even during its turn, when its gearbox is manual for a moment
  // A tap during the player's own change would be refused, so the second press has to wait for it
  // to end.
  ASSERT_TRUE(stepUntil([&] { return !player.isShifting; }, 2.0f));
  firstUp.press();
  secondUp.press();
  EXPECT_EQ(player.gear, 2);
  EXPECT_EQ(second.gear, 1);
  EXPECT_EQ(opponent.gear, 0);
}

TEST_F(Gearbox, TheBoosterPushesOncePerPressWhileEnabled) {
  road();
  VehicleController& boosted = car(testCar(), 2.5f);
  VehicleController& plain = car(testCar(), -2.5f, [](VehicleController& vc) { vc.opponentCar = true; });
  Object& control = engine().createObject("Booster");
  auto& button = control.add<BoostButton>();
  steps(25);
  // The opponent already shifts by itself; putting the boosted car on the automatic as well keeps
  // the gear changes from favouring either one.
  boosted.autoGearbox = true;
  boosted.throttle = plain.throttle = 1.0f;
  steps(150);
  // Any difference before the boost is taken as the baseline, so the last check measures only what
  // was gained after it.
  const float gap = boosted.speedKmh - plain.speedKmh;

  button.setEnabled(false);
  button.press();
  EXPECT_FALSE(boosted.isBoosting()) << "a disabled booster does nothing";
  button.setEnabled(true);
  button.press();
  EXPECT_TRUE(boosted.isBoosting());
  EXPECT_FALSE(plain.isBoosting()) << "the opponent takes no on-screen control";
  button.press();  // again while it runs: still one boost
  EXPECT_EQ(button.boosts, 1);

  // The cast drops a part step, and five more steps carry the run past the end of the boost.
  steps(static_cast<int>(boosted.spec.boostTime / Time::kFixedStep) + 5);
  EXPECT_FALSE(boosted.isBoosting()) << "it lasts the car's boost time";
  EXPECT_GT(boosted.speedKmh - plain.speedKmh, gap + 5.0f) << "visible in the speed";
}

TEST_F(Gearbox, TheCarInARaceRunsAsOnTheDyno) {
  road();
  const CarSpec spec = testCar();
  VehicleController& vc = car(spec);
  Object& d = engine().createObject("Driver");
  auto& driver = d.add<StepDriver>();
  steps(25);  // on the springs, as the dyno settles
  const float z0 = vc.transform().position().z;
  // The driver gets its function only after settling, so the throttle stays shut until then. It
  // shifts at 6,425 rpm, the middle of the window and the default of the empty plan passed to the
  // dyno below.
  driver.each = [&] {
    vc.throttle = 1.0f;
    if (!vc.isShifting && vc.rpm >= kPerfectShiftRpm) vc.shiftUp();
  };
  int n = 0;
  // The limit of 1,500 steps is 30 s; a car that never covers the 400 m ends there and misses the
  // dyno's time. The tolerance of 0.05 s is two and a half steps.
  for (; vc.transform().position().z - z0 < 400.0f && n < 1500; ++n) steps(1);
  const float dyno = timeToDistance(spec, 400.0f, {}, ThrottleStyle::Flat);
  EXPECT_NEAR(n * Time::kFixedStep, dyno, 0.05f);
}

}  // namespace
}  // namespace eng::testing
