// Handling: the handbrake turn under SemiArcade, the locks, the heading hold
// and the stability of Fun, the opponent's turn, and determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/vehicle/tests/vehicle_fixture.h"

namespace eng::testing {
namespace {

class Handling : public VehicleTest {
 protected:
  // A car running straight at the given speed, settled.
  VehicleController& runningCar(float speedKmh, int locks = kFreezePositionX | kFreezeRotationY) {
    road();
    VehicleController& vc = car(testCar());
    steps(25);
    auto* rb = vc.object().get<Rigidbody>();
    rb->constraints = locks;
    rb->setVelocity({0.0f, 0.0f, speedKmh / 3.6f});
    vc.autoGearbox = true;
    vc.throttle = 1.0f;
    steps(5);
    return vc;
  }
  // The drift inputs: SemiArcade, full lock one way, brakes, handbrake, the
  // turn freed, first gear, no drive.
  void driftInputs(VehicleController& vc, float steer) {
    vc.object().get<Rigidbody>()->setConstraint(kFreezeRotationY, false);
    VehicleController::handlingPreset = HandlingPreset::SemiArcade;
    vc.applyHandlingPreset();
    vc.autoGearbox = false;
    vc.gear = 0;
    vc.steer = steer;
    vc.throttle = 0.0f;
    vc.brake = vc.handbrake = 1.0f;
  }
  // Heading turned from 0, signed, in degrees (-180..180].
  static float turned(const VehicleController& vc) {
    const float h = heading(vc);
    return h > 180.0f ? h - 360.0f : h;
  }
};

TEST_F(Handling, TheDriftInputsSwingTheCarRoundEitherWayInItsLane) {
  for (float steer : {1.0f, -1.0f}) {
    SCOPED_TRACE(steer);
    VehicleController& vc = runningCar(180.0f);
    const float lane = vc.transform().position().x;
    driftInputs(vc, steer);
    float maxTurn = 0.0f;
    const bool turnedRound = stepUntil([&] {
      maxTurn = std::max(maxTurn, std::abs(turned(vc)));
      EXPECT_NEAR(vc.transform().position().x, lane, 0.01f) << "the x-position lock holds the lane";
      return std::abs(turned(vc)) > 179.0f;
    }, 4.0f);
    EXPECT_TRUE(turnedRound) << "turned only " << maxTurn << " degrees in 4 s";
    EXPECT_GT(turned(vc) * steer, 0.0f) << "positive steering raises the heading";
    engine().destroy(*engine().findPath("Road"));
    engine().destroy(vc.object());
    frames(1, 0.0f);
  }
}

TEST_F(Handling, TheYRotationLockStopsTheTurn) {
  VehicleController& vc = runningCar(180.0f);
  driftInputs(vc, 1.0f);
  vc.object().get<Rigidbody>()->setConstraint(kFreezeRotationY, true);
  steps(100);
  EXPECT_NEAR(turned(vc), 0.0f, 1e-3f);
  EXPECT_LT(vc.speedKmh, 150.0f) << "the brakes still work";
}

TEST_F(Handling, AfterTheTurnTheHeadingHoldKeepsTheCarStraight) {
  VehicleController& vc = runningCar(200.0f);
  const float lane = vc.transform().position().x;
  driftInputs(vc, 1.0f);
  ASSERT_TRUE(stepUntil([&] { return heading(vc) > 179.0f && heading(vc) < 270.0f; }, 4.0f));

  // The end of the player's turn: lane lock only, Fun, drive on, and from
  // then on the small steering corrections of the heading hold.
  vc.object().get<Rigidbody>()->constraints = kFreezePositionX;
  VehicleController::handlingPreset = HandlingPreset::Fun;
  vc.applyHandlingPreset();
  vc.brake = vc.handbrake = 0.0f;
  vc.throttle = 1.0f;
  vc.autoGearbox = true;
  auto& hold = engine().createObject("Hold").add<StepDriver>();
  hold.each = [&] {
    const float h = heading(vc);
    if (h > 180.15f) vc.steer = -0.05f;
    else if (h < 179.85f) vc.steer = 0.05f;
    else vc.steer = 0.0f;
  };
  steps(150);  // settled within 3 s
  for (int i = 0; i < 500; ++i) {
    steps(1);
    ASSERT_NEAR(heading(vc), 180.0f, 0.3f) << "step " << i;
  }
  EXPECT_NEAR(vc.transform().position().x, lane, 0.01f);
  EXPECT_LT(vc.object().get<Rigidbody>()->velocity().z, -20.0f) << "racing back";
}

TEST_F(Handling, FunIsStableAtSpeed) {
  VehicleController& vc = runningCar(250.0f, kFreeAll);
  VehicleController::handlingPreset = HandlingPreset::Fun;
  vc.applyHandlingPreset();
  auto* rb = vc.object().get<Rigidbody>();
  rb->setAngularVelocity({0.0f, 25.0f, 0.0f});  // a kick, as from a bump
  steps(100);
  EXPECT_NEAR(rb->angularVelocity().y, 0.0f, 0.5f) << "the yaw has died away";
  EXPECT_LT(std::abs(turned(vc)), 5.0f);
  EXPECT_GT(vc.speedKmh, 200.0f) << "no spin, no scrub";
}

TEST_F(Handling, FullLockAloneTurnsAnOpponentRoundUnderFun) {
  // The opponent's turn: full lock, no brakes, no drive, its preset Fun.
  VehicleController& vc = runningCar(200.0f);
  vc.object().get<Rigidbody>()->setConstraint(kFreezeRotationY, false);
  VehicleController::handlingPreset = HandlingPreset::Fun;
  vc.applyHandlingPreset();
  vc.autoGearbox = false;
  vc.gear = 0;
  vc.steer = 1.0f;
  vc.throttle = 0.0f;
  EXPECT_TRUE(stepUntil([&] { return heading(vc) > 179.25f && heading(vc) < 270.0f; }, 4.0f));
}

// Position and heading after each step of a launch, shifts and a drift.
std::vector<glm::vec4> trajectory(VehicleTest& t, const std::function<VehicleController&()>& makeCar,
                                  const std::function<void(int)>& run) {
  VehicleController& vc = makeCar();
  std::vector<glm::vec4> out;
  auto& d = vc.object().add<StepDriver>();
  int step = 0;
  d.each = [&] {
    vc.throttle = 1.0f;
    if (!vc.isShifting && vc.rpm > kPerfectShiftRpm) vc.shiftUp();
    if (step == 300) {
      vc.object().get<Rigidbody>()->setConstraint(kFreezeRotationY, false);
      vc.steer = 1.0f;
      vc.handbrake = 1.0f;
    }
    ++step;
  };
  for (int i = 0; i < 450; ++i) {
    run(1);
    const glm::vec3 p = vc.transform().position();
    out.emplace_back(p, vc.transform().eulerAngles().y);
  }
  (void)t;
  return out;
}

TEST_F(Handling, TheSameInputsGiveTheSameTrajectory) {
  auto makeCar = [this]() -> VehicleController& {
    road();
    return car(testCar());
  };
  auto run = [this](int n) { steps(n); };
  const auto a = trajectory(*this, makeCar, run);
  engine_.reset();
  engine_ = std::make_unique<Engine>();  // a fresh engine, a fresh world
  const auto b = trajectory(*this, makeCar, run);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "step " << i;
  EXPECT_GT(a.back().z, 100.0f) << "the car went somewhere";
}

}  // namespace
}  // namespace eng::testing
