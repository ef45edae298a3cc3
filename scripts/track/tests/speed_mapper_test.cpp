#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/testing.h"
#include "platform/render/motion_blur_effect.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scripts/track/speed_mapper.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

class SpeedBlur : public eng::EngineTest {
 protected:
  SpeedBlur() {
    // A controller with no body publishes no speed of its own: the test sets it.
    eng::Object& car = engine().createObject("Car");
    vc = &car.add<eng::VehicleController>();
    eng::Object& cam = engine().createObject("MainCamera");
    mb = &cam.add<eng::MotionBlurEffect>();
    auto& mapper = cam.add<speedMapper>();
    mapper.rc = vc;
    mapper.mb = mb;
  }
  float frameAt(float kmh) {
    vc->speedKmh = kmh;
    frames(1, kDt);
    return mb->amount;
  }
  eng::VehicleController* vc = nullptr;
  eng::MotionBlurEffect* mb = nullptr;
};

TEST_F(SpeedBlur, OffUpToOneHundredThenClosingAFifthOfTheGapPerSecond) {
  frames(1, kDt);  // the first frame starts everything
  EXPECT_EQ(frameAt(100.0f), 0.0f) << "exactly 100 km/h";
  // Above it: each frame closes 0.2 x frame time of what is left to 0.8.
  float expected = 0.0f;
  for (int i = 0; i < 30; ++i) {
    expected += (0.8f - expected) * 0.2f * kDt;
    ASSERT_FLOAT_EQ(frameAt(101.0f), expected) << "frame " << i;
  }
  EXPECT_GT(mb->amount, 0.05f);
  EXPECT_LT(mb->amount, 0.8f);
}

TEST_F(SpeedBlur, ADropToNinetyTurnsItOffInThatFrame) {
  frames(1, kDt);
  for (int i = 0; i < 120; ++i) frameAt(150.0f);
  ASSERT_GT(mb->amount, 0.2f);
  EXPECT_EQ(frameAt(90.0f), 0.0f);
  // And it creeps up from nothing again, not from where it was.
  EXPECT_FLOAT_EQ(frameAt(150.0f), 0.8f * 0.2f * kDt);
}

TEST_F(SpeedBlur, AFrozenGameKeepsTheBlurWhereItIs) {
  frames(1, kDt);
  for (int i = 0; i < 60; ++i) frameAt(200.0f);
  const float held = mb->amount;
  engine().time.setTimeScale(0.0f);
  EXPECT_EQ(frameAt(200.0f), held);
}

}  // namespace
