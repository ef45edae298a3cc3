#include "scripts/race/scene_slower.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/describe.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scripts/race/game_mnger.h"
#include "scripts/race/tests/level_fixture.h"

namespace {

class SceneSlowerTest : public racetest::LevelTest {
 protected:
  void SetUp() override {
    loadLevel(3, "level1");
    vc = &lv.player->add<eng::VehicleController>();
    playerBody = &lv.player->createChild("Body")->add<eng::BoxCollider>();
    opponentBody = &lv.opponent->add<eng::BoxCollider>();
    slower = &engine().createObject("SlowMotion").add<SceneSlower>();
    slower->GM = lv.gm;
    frames(1, racetest::kDt);
    lv.gm->enab1();  // racing, so a pause really pauses
  }
  bool speedingUp() { return std::get<bool>(eng::findField(*slower, "faster")->get()); }
  bool slowing() { return std::get<bool>(eng::findField(*slower, "slower")->get()); }
  // Runs frames until the condition holds; false if it never does within the limit.
  template <class F>
  bool runUntil(F cond, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (cond()) return true;
      frames(1, racetest::kDt);
    }
    return cond();
  }

  eng::VehicleController* vc = nullptr;
  eng::Collider* playerBody = nullptr;
  eng::Collider* opponentBody = nullptr;
  SceneSlower* slower = nullptr;
};

TEST_F(SceneSlowerTest, SlowsToTheWindowSpeedsUpBrakingThenFails) {
  slower->triggerEntered(*opponentBody);  // only the player's car counts
  frames(5, racetest::kDt);
  ASSERT_EQ(timeScale(), 1.0f);

  // Frame by frame: the scale follows lerp(scale, 0.2, 5 x frame time) until
  // the slowed scale falls inside (0.2, 0.25); the same frame speeds it up by
  // lerp(scale, 1, 2 x frame time).
  slower->triggerEntered(*playerBody);
  float slowed = 1.0f, frameTime = 0.0f;
  for (int i = 0; i < 2000 && !speedingUp(); ++i) {
    const float ts = timeScale();
    frameTime = racetest::kDt * ts;
    slowed = ts + (SceneSlower::kSlowTarget - ts) * std::min(1.0f, SceneSlower::kSlowRate * frameTime);
    frames(1, racetest::kDt);
    if (!speedingUp()) {
      ASSERT_FLOAT_EQ(timeScale(), slowed) << "frame " << i;
    }
  }
  ASSERT_TRUE(speedingUp());
  EXPECT_GT(slowed, SceneSlower::kSwitchLow);
  EXPECT_LT(slowed, SceneSlower::kSwitchHigh);
  EXPECT_FLOAT_EQ(timeScale(), slowed + (1.0f - slowed) * SceneSlower::kSpeedUpRate * frameTime);
  EXPECT_FALSE(slowing());
  const float lowest = timeScale();

  frames(1, racetest::kDt);
  EXPECT_GT(timeScale(), lowest);
  EXPECT_EQ(vc->brake, 1.0f);
  EXPECT_EQ(vc->handbrake, 1.0f);
  EXPECT_EQ(vc->throttle, 0.0f);
  EXPECT_FALSE(GameMnger::mf);

  ASSERT_TRUE(runUntil([] { return GameMnger::mf; }));
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_FALSE(speedingUp());
  EXPECT_TRUE(lv.missionFail->activeSelf());
  EXPECT_EQ(engine().volume(), 0.0f);

  // The trigger works once: a second entry starts nothing.
  engine().time.setTimeScale(1.0f);
  slower->triggerEntered(*playerBody);
  frames(10, racetest::kDt);
  EXPECT_FALSE(slowing());
  EXPECT_EQ(timeScale(), 1.0f);
}

// A long frame as the car comes in (a hitch of 0.2 s or more) takes the
// slowing lerp's whole way at once, onto 0.2 itself, which lies outside the
// switch window; the slow motion must still turn round and end in the failure.
TEST_F(SceneSlowerTest, ALongFrameThatReachesTheSlowTargetAtOnceStillFails) {
  for (float hitch : {0.2f, 0.25f, 1.0f / 3.0f}) {
    SCOPED_TRACE(hitch);
    SetUp();
    slower->triggerEntered(*playerBody);
    frames(1, hitch);
    EXPECT_TRUE(runUntil([&] { return speedingUp(); }, 10));
    EXPECT_EQ(vc->brake, 1.0f);
    EXPECT_TRUE(runUntil([] { return GameMnger::mf; }));
    EXPECT_TRUE(lv.missionFail->activeSelf());
  }
}

// A pause freezes the slow motion and its resume puts the time scale at 1;
// either way the slow motion still ends in the failure.
TEST_F(SceneSlowerTest, PauseAndResumeMidSlowMotionStillFails) {
  struct Case {
    const char* phase;
    float pauseAtScale;  // pause once the scale has come this far
  };
  for (Case c : {Case{"slowing", 0.99f}, Case{"speeding up", 0.6f}}) {
    SCOPED_TRACE(c.phase);
    SetUp();
    slower->triggerEntered(*playerBody);
    const bool late = std::string(c.phase) == "speeding up";
    ASSERT_TRUE(runUntil([&] { return late ? speedingUp() && timeScale() > c.pauseAtScale
                                           : timeScale() < c.pauseAtScale; }));
    lv.gm->pause();
    ASSERT_TRUE(runUntil([&] { return timeScale() == 0.0f; }));
    ASSERT_FALSE(GameMnger::mf);
    EXPECT_EQ(speedingUp(), late);  // frozen in the phase the case is about
    runFor(2.0f);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_FALSE(GameMnger::mf);
    lv.gm->unpause();
    EXPECT_TRUE(runUntil([] { return GameMnger::mf; }));
    EXPECT_TRUE(lv.missionFail->activeSelf());
  }
}

TEST_F(SceneSlowerTest, AResultThatFrozeTheRaceStopsTheSlowMotionWhereItStands) {
  slower->triggerEntered(*playerBody);
  ASSERT_TRUE(runUntil([&] { return speedingUp(); }));
  lv.gm->MissionCompleted();
  runFor(1.0f);
  EXPECT_EQ(timeScale(), 0.0f);
  engine().time.setTimeScale(1.0f);  // as the result's controls do on the way out
  frames(3, racetest::kDt);
  EXPECT_FALSE(GameMnger::mf);
  EXPECT_TRUE(speedingUp());
}

}  // namespace
