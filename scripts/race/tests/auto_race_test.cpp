#include "scripts/race/auto_race.h"

#include <gtest/gtest.h>

#include "platform/core/testing.h"
#include "platform/vehicle/vehicle_controller.h"

namespace {

class AutoRaceTest : public eng::EngineTest {
 protected:
  void SetUp() override {
    engine().scenes.add(3, "level1", [this](eng::Engine& e) {
      eng::Object& car = e.createObject("Car");
      car.tag = "Player";
      vc = &car.add<eng::VehicleController>();
      car.add<AutoRace>();
    });
    AutoRace::st = true;  // left on by an earlier race
    engine().loadNow(3);
  }
  eng::VehicleController* vc = nullptr;
};

TEST_F(AutoRaceTest, CreationTurnsTheSwitchOffAndTheThrottleStaysPut) {
  EXPECT_FALSE(AutoRace::st);
  vc->throttle = 0.3f;
  frames(10, 0.1f);
  EXPECT_FLOAT_EQ(vc->throttle, 0.3f);
}

TEST_F(AutoRaceTest, ThrottleClimbsByFrameTimeTimesRate) {
  struct Case {
    float realDt, timeScale, from, expect;
  };
  const Case cases[] = {
      {0.1f, 1.0f, 0.0f, 0.15f},             // 1.5 x 0.1 of the way
      {0.1f, 1.0f, 0.5f, 0.5f + 0.5f * 0.15f},
      {1.0f / 3, 1.5f, 0.2f, 0.2f + 0.8f * 0.75f},  // a half-second frame
      {1.0f / 3, 2.0f, 0.0f, 1.0f},          // a 2/3 s frame: full at once
      {0.1f, 0.0f, 0.4f, 0.4f},              // frozen
  };
  frames(1);  // start: rc taken
  AutoRace::st = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.realDt * c.timeScale);
    engine().time.setTimeScale(c.timeScale);
    vc->throttle = c.from;
    frames(1, c.realDt);
    EXPECT_FLOAT_EQ(vc->throttle, c.expect);
  }
}

TEST_F(AutoRaceTest, GearChangeCutsTheThrottleInEveryFrameThenItClimbsFromZero) {
  frames(1);
  AutoRace::st = true;
  vc->throttle = 0.9f;
  vc->isShifting = true;
  for (int i = 0; i < 5; ++i) {
    frames(1, 0.1f);
    EXPECT_EQ(vc->throttle, 0.0f);
  }
  vc->isShifting = false;
  frames(1, 0.1f);
  EXPECT_FLOAT_EQ(vc->throttle, 0.15f);
}

}  // namespace
