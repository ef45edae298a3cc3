// RpmDashboard: each needle follows its player's car, -(rpm / 50) degrees
// about z (/ 2.12 more in "level11"), other angles kept.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/vehicle/rpm_dashboard.h"
#include "platform/vehicle/tests/vehicle_fixture.h"

namespace eng::testing {
namespace {

// The pointers are filled in while the scene loads and refer to objects the engine made, so
// loadScene must come first in a test that uses them.
class Dashboard : public VehicleTest {
 protected:
  VehicleController* first = nullptr;
  VehicleController* second = nullptr;
  VehicleController* opponent = nullptr;
  Object* needle = nullptr;
  Object* needle2 = nullptr;

  // A scene with three cars pulling away and a dashboard with two needles.
  void loadScene(int index, const std::string& name) {
    engine().scenes.add(index, name, [this](Engine&) {
      road();
      // Built ahead of the players' cars, so a lookup that simply took the earliest car would
      // follow the wrong one and fail the test.
      opponent = &car(testCar(), -2.5f, [](VehicleController& vc) { vc.opponentCar = true; });
      first = &car(testCar(), 2.5f);
      second = &car(testCar(), 7.5f, [](VehicleController& vc) { vc.secondPlayer = true; });
      Object& dial = engine().createObject("Dial");
      needle = dial.createChild("Needle");
      needle->transform.setLocalEulerAngles({10.0f, 0.0f, 0.0f});  // a tilted dial face
      needle2 = dial.createChild("Needle2");
      auto& dash = dial.add<RpmDashboard>();
      dash.needle = needle;
      dash.needle2 = needle2;
    });
    engine().loadNow(index);
    // Three different throttles keep the engine speeds apart. They are set after loadNow because
    // the builder above creates the cars during that call.
    opponent->throttle = 0.6f;
    first->throttle = 1.0f;
    second->throttle = 0.3f;
  }
  static float readBack(Object* n) { return n->transform.localEulerAngles().z; }
  // The fmod folds a full 360 to 0, so a standing needle is expected at 0; 5,000 rpm over 50 gives
  // 260.
  static float expected(float rpm, float divisor) { return std::fmod(360.0f - rpm / divisor, 360.0f); }
};

TEST_F(Dashboard, NeedlesStandAt360MinusRpmOver50) {
  loadScene(3, "level1");
  for (int frame = 0; frame < 120; ++frame) {
    frames(1);
    ASSERT_NEAR(readBack(needle), expected(first->rpm, 50.0f), 0.01f) << "frame " << frame;
    ASSERT_NEAR(readBack(needle2), expected(second->rpm, 50.0f), 0.01f) << "frame " << frame;
    ASSERT_NEAR(needle->transform.localEulerAngles().x, 10.0f, 0.01f) << "the other angles are kept";
  }
  // Had both cars turned at the same engine speed, swapped needles would have passed the loop
  // unnoticed.
  EXPECT_GT(first->rpm, second->rpm + 500.0f) << "the needles had different cars to follow";
  EXPECT_NE(opponent->rpm, first->rpm);
}

TEST_F(Dashboard, TheTwoPlayerSceneUsesTheWiderDial) {
  loadScene(15, "level11");
  for (int frame = 0; frame < 120; ++frame) {
    frames(1);
    // The divisor is 106 here, so 5,300 rpm stands at 310 degrees instead of 254.
    ASSERT_NEAR(readBack(needle), expected(first->rpm, 50.0f * 2.12f), 0.01f) << "frame " << frame;
    ASSERT_NEAR(readBack(needle2), expected(second->rpm, 50.0f * 2.12f), 0.01f) << "frame " << frame;
  }
}

TEST_F(Dashboard, TheShiftWindowOnTheDialIsTheEngineSpeedsOfTheWindow) {
  // 225 to 238 degrees on the single-player dial.
  EXPECT_FLOAT_EQ(expected(kShiftWindowLowRpm, 50.0f), 238.0f);
  // The dial falls as the engine speeds up, so the upper limit has the smaller angle: 6,750 / 50 =
  // 135, and 360 - 135 = 225.
  EXPECT_FLOAT_EQ(expected(kShiftWindowHighRpm, 50.0f), 225.0f);
}

}  // namespace
}  // namespace eng::testing
