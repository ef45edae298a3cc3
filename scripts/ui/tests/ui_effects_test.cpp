// The small effects the scenes hang on their objects: the pulse, the
// self-hiding message, the spinning prop and the frame-rate label.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/testing.h"
#include "scripts/ui/fps_script.h"
#include "scripts/ui/grow_and_shrink.h"
#include "scripts/ui/set_false_me.h"
#include "scripts/ui/tiger_rotor_rotation.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

class Effects : public eng::EngineTest {};

TEST_F(Effects, ThePulseGrowsToItsUpperBoundShrinksToItsLowerAndGrowsAgain) {
  eng::Object& o = engine().createObject("Reward");
  o.transform.setLocalScale({3.0f, 1.0f, 1.0f});  // the scene's scale is not multiplied in
  auto& pulse = o.add<GrowAndShrink>();
  pulse.approachSpeed = 3.0f;  // ratio per second: 1 -> 2 in a third of a second
  float lo = 10.0f, hi = 0.0f;
  bool turnedAtTop = false, turnedAtBottom = false;
  float last = 1.0f;
  int direction = 1;
  for (int i = 0; i < 120; ++i) {
    frames(1, kDt);
    const glm::vec3 s = o.transform.localScale();
    ASSERT_EQ(s.x, s.y);
    ASSERT_EQ(s.y, s.z);
    lo = std::min(lo, s.x);
    hi = std::max(hi, s.x);
    const int now = s.x > last ? 1 : s.x < last ? -1 : direction;
    if (direction == 1 && now == -1) turnedAtTop = turnedAtTop || last == 2.0f;
    if (direction == -1 && now == 1) turnedAtBottom = turnedAtBottom || last == 0.5f;
    direction = now;
    last = s.x;
  }
  EXPECT_EQ(hi, 2.0f) << "lands exactly on the bound, never past it";
  EXPECT_EQ(lo, 0.5f);
  EXPECT_TRUE(turnedAtTop);
  EXPECT_TRUE(turnedAtBottom);
}

TEST_F(Effects, ThePulseStandsStillWhileFrozenAndRestartsGrowingWhenReenabled) {
  eng::Object& o = engine().createObject("Play");
  auto& pulse = o.add<GrowAndShrink>();
  pulse.approachSpeed = 0.6f;
  frames(30, kDt);
  const float grown = o.transform.localScale().x;
  EXPECT_NEAR(grown, 1.0f + 0.6f * 29 * kDt, 0.02f);
  engine().time.setTimeScale(0.0f);
  frames(30, kDt);
  EXPECT_EQ(o.transform.localScale().x, grown);
  engine().time.setTimeScale(1.0f);
  // Let it pass the top and shrink a little, then switch it off and on: it
  // grows again from where it stood.
  frames(120, kDt);
  const float shrinking = o.transform.localScale().x;
  ASSERT_LT(shrinking, 2.0f);
  pulse.setEnabled(false);
  frames(10, kDt);
  EXPECT_EQ(o.transform.localScale().x, shrinking) << "a disabled pulse stops";
  pulse.setEnabled(true);
  frames(2, kDt);
  EXPECT_GT(o.transform.localScale().x, shrinking);
}

TEST_F(Effects, ThePulseOnTheRealClockRunsWhileTheGameStandsStill) {
  struct Case {
    bool unscaledTime;
    float timeScale;
    bool moves;
  };
  for (Case c : {Case{false, 0.0f, false}, Case{true, 0.0f, true}, Case{true, 1.0f, true}, Case{false, 1.0f, true}}) {
    eng::Object& o = engine().createObject("NewBest");
    auto& pulse = o.add<GrowAndShrink>();
    pulse.growthBound = 1.12f;
    pulse.approachSpeed = 0.8f;
    pulse.unscaledTime = c.unscaledTime;
    engine().time.setTimeScale(c.timeScale);
    frames(10, kDt);
    const float ratio = o.transform.localScale().x;
    if (c.moves) EXPECT_NEAR(ratio, 1.0f + 0.8f * 9 * kDt, 0.02f) << c.unscaledTime << " at " << c.timeScale;
    else EXPECT_EQ(ratio, 1.0f) << c.unscaledTime << " at " << c.timeScale;
    engine().time.setTimeScale(1.0f);
    engine().destroy(o);
  }
}

TEST_F(Effects, EqualBoundsHoldTheRatioWithoutHangingTheFrame) {
  eng::Object& o = engine().createObject("Label");
  auto& pulse = o.add<GrowAndShrink>();
  pulse.growthBound = pulse.shrinkBound = 1.25f;
  pulse.approachSpeed = 1.0f;
  const long before = engine().time.frameCount();
  frames(60, kDt);  // returns: every frame ends
  EXPECT_EQ(engine().time.frameCount(), before + 60);
  EXPECT_EQ(o.transform.localScale(), glm::vec3(1.25f));
}

TEST_F(Effects, AMessageHidesItselfAfterItsTimerInGameTime) {
  eng::Object& msg = engine().instantiate(
      [](eng::Object& o) {
        o.name = "Message";
        o.add<SetFalseMe>().timer = 1.0f;
      },
      glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
  frames(50, kDt);
  EXPECT_TRUE(msg.activeSelf());
  engine().time.setTimeScale(0.0f);
  frames(120, kDt);
  EXPECT_TRUE(msg.activeSelf()) << "frozen game time never reaches the timer";
  engine().time.setTimeScale(1.0f);
  frames(15, kDt);
  EXPECT_FALSE(msg.activeSelf());
  // Shown again, it hides again a timer later.
  msg.setActive(true);
  frames(50, kDt);
  EXPECT_TRUE(msg.activeSelf());
  frames(15, kDt);
  EXPECT_FALSE(msg.activeSelf());
}

TEST_F(Effects, ThePropSpinsAboutZOverXAndAboutYWhenNeitherIsSet) {
  struct Case {
    bool x, y, z;
    int speed;
    glm::vec3 axis;  // of the local rotation after one second
    float degrees;
  };
  const Case cases[] = {
      {true, false, true, 90, {0, 0, 1}, 90.0f},    // z wins over x
      {true, false, false, 90, {1, 0, 0}, 90.0f},   // x alone
      {false, false, false, 90, {0, 1, 0}, 90.0f},  // none: y
      {false, true, false, 90, {0, 1, 0}, 90.0f},   // y's own flag changes nothing
      {false, false, true, -45, {0, 0, 1}, -45.0f}, // negative: the other way
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << c.y << c.z << " " << c.speed);
    eng::Object& prop = engine().createObject("Rotor");
    auto& spin = prop.add<TigerRotorRotation>();
    spin.x = c.x;
    spin.y = c.y;
    spin.z = c.z;
    spin.speed = c.speed;
    frames(1, kDt);  // starts it
    const glm::quat start = prop.transform.localRotation();
    frames(60, kDt);
    const glm::quat turn = glm::inverse(start) * prop.transform.localRotation();
    const float angle = glm::degrees(glm::angle(turn));
    const glm::vec3 axis = glm::axis(turn);
    EXPECT_NEAR(angle, std::fabs(c.degrees), 0.05f);
    EXPECT_NEAR(glm::dot(axis, c.axis), c.degrees > 0 ? 1.0f : -1.0f, 1e-3f);
    engine().time.setTimeScale(0.0f);
    const glm::quat frozen = prop.transform.localRotation();
    frames(10, kDt);
    EXPECT_EQ(prop.transform.localRotation(), frozen) << "frozen, the prop stands still";
    engine().time.setTimeScale(1.0f);
    engine().destroy(prop);
    frames(1, kDt);
  }
}

TEST_F(Effects, TheFrameRateCountsFramesPerRealSecond) {
  eng::Object& o = engine().createObject("FPS");
  auto& fps = o.add<fpsScript>();
  frames(1, kDt);
  EXPECT_EQ(fps.text(), "") << "empty until the first count";
  // At half speed a second of game time takes two real seconds: 30 frames a
  // real second, whatever the game clock says.
  engine().time.setTimeScale(0.5f);
  frames(130, 1.0f / 30.0f);
  EXPECT_EQ(fps.text(), "FPS: 30");
  engine().time.setTimeScale(1.0f);
  frames(200, 1.0f / 50.0f);
  EXPECT_EQ(fps.text(), "FPS: 50");
  // Frozen, the wait in game time never ends: the label keeps its text.
  engine().time.setTimeScale(0.0f);
  frames(300, 1.0f / 20.0f);
  EXPECT_EQ(fps.text(), "FPS: 50");
}

TEST_F(Effects, TheRateRoundsHalvesToTheEvenNeighbour) {
  EXPECT_EQ(fpsScript::label(5, 2.0f), "FPS: 2");  // 2.5
  EXPECT_EQ(fpsScript::label(7, 2.0f), "FPS: 4");  // 3.5
  EXPECT_EQ(fpsScript::label(59, 1.0f), "FPS: 59");
  EXPECT_EQ(fpsScript::label(119, 2.0f), "FPS: 60");  // 59.5
}

}  // namespace
