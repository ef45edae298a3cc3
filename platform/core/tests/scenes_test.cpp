#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/testing.h"
#include "platform/core/tests/probe.h"

namespace eng {
namespace {

class ScenesTest : public EngineTest {
 protected:
  void SetUp() override {
    for (auto [i, n] : {std::pair{0, "menu"}, {3, "level1"}, {4, "level2"}})
      engine().scenes.add(i, n, [name = std::string(n)](Engine& e) { e.createObject("Root-" + name); });
  }
};

TEST_F(ScenesTest, LoadByNameAndIndexTakesEffectNextFrame) {
  engine().loadNow(0);
  EXPECT_EQ(engine().scenes.activeName(), "menu");
  EXPECT_EQ(engine().scenes.activeIndex(), 0);
  EXPECT_TRUE(engine().scenes.load("level1"));
  EXPECT_EQ(engine().scenes.activeName(), "menu") << "replaced at the start of the next frame";
  frames(1);
  EXPECT_EQ(engine().scenes.activeName(), "level1");
  EXPECT_NE(engine().findPath("Root-level1"), nullptr);
  EXPECT_EQ(engine().findPath("Root-menu"), nullptr);
  EXPECT_TRUE(engine().scenes.load(4));
  frames(1);
  EXPECT_EQ(engine().scenes.activeName(), "level2");
  EXPECT_EQ(engine().scenes.activeIndex(), 4);
}

TEST_F(ScenesTest, UnknownScenesAreRefusedWithAMessage) {
  engine().loadNow(0);
  LogCapture log;
  EXPECT_FALSE(engine().scenes.load("nowhere"));
  EXPECT_FALSE(engine().scenes.load(99));
  EXPECT_EQ(engine().scenes.loadAsync("nowhere"), nullptr);
  frames(1);
  EXPECT_EQ(engine().scenes.activeName(), "menu");
  EXPECT_TRUE(log.contains("nowhere"));
  EXPECT_TRUE(log.contains("99"));
}

TEST_F(ScenesTest, AsyncLoadReportsProgressThenReplaces) {
  engine().loadNow(0);
  auto op = engine().scenes.loadAsync(3);
  ASSERT_TRUE(op);
  float last = -1;
  int frames_ = 0;
  while (!op->isDone && frames_ < 100) {
    frames(1);
    ++frames_;
    EXPECT_GE(op->progress, last);
    last = op->progress;
    if (!op->isDone) {
      EXPECT_EQ(engine().scenes.activeName(), "menu");
    }
  }
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(frames_, Scenes::kAsyncFrames);
  EXPECT_EQ(engine().scenes.activeName(), "level1");
}

TEST_F(ScenesTest, TimeScaleAndVolumeSurviveLoads) {
  engine().loadNow(0);
  engine().time.setTimeScale(0.0f);
  engine().setVolume(0.0f);
  engine().scenes.load("level1");
  frames(1);
  EXPECT_EQ(engine().time.timeScale(), 0.0f);
  EXPECT_EQ(engine().volume(), 0.0f);
}

// Each scene starts its own clock: a timed call made at a scene's start
// runs on the same frame however long the game ran before, the physics
// steps fall on the same frames, and the random sequence starts again.
TEST_F(ScenesTest, EachLoadStartsTheSameClockStepsAndRandomSequence) {
  struct Start {
    int fireFrame = -1;
    std::vector<long> stepFrames;
    float draw = 0.0f;
  };
  static testing::Journal journal;  // outlives the engine, whose teardown still writes to it
  auto run = [&](int framesBefore) {
    engine().loadNow(0);
    frames(framesBefore);
    engine().scenes.load("level1");
    frames(1);
    auto& probe = engine().createObject("Clock").add<testing::Probe>(journal, "clock", true);
    probe.invoke("tick", 0.7f);
    Start s;
    s.draw = engine().randomRange(0.0f, 1.0f);
    for (int f = 0; f < 60; ++f) {
      journal.clear();
      frames(1);
      if (probe.counter == 1 && s.fireFrame < 0) s.fireFrame = f;
      s.stepFrames.push_back(std::count(journal.begin(), journal.end(), "clock.fixed"));
    }
    return s;
  };
  engine().seedRandom(3);
  const Start early = run(0);
  const Start late = run(20 * 60 * 60 + 1);  // twenty minutes of frames before
  ASSERT_GE(early.fireFrame, 0);
  EXPECT_EQ(late.fireFrame, early.fireFrame) << "the timed call keeps its frame";
  EXPECT_EQ(late.draw, early.draw) << "the random sequence starts from the seed";
  EXPECT_EQ(late.stepFrames, early.stepFrames) << "the physics steps fall on the same frames";
}

// What survives a load keeps its time to go: a persistent object's call
// due in 1 s, made 0.5 s before the load, runs 0.5 s after it.
TEST_F(ScenesTest, APersistentTimedCallKeepsItsTimeToGoAcrossALoad) {
  static testing::Journal journal;
  engine().loadNow(0);
  Object& keeper = engine().createObject("Keeper");
  engine().dontDestroyOnLoad(keeper);
  auto& probe = keeper.add<testing::Probe>(journal, "keeper");
  frames(1, 0.0625f);
  probe.invoke("tick", 1.0f);
  frames(8, 0.0625f);  // 0.5 s
  engine().scenes.load("level1");
  frames(7, 0.0625f);
  EXPECT_EQ(probe.counter, 0);
  frames(1, 0.0625f);
  EXPECT_EQ(probe.counter, 1);
}

}  // namespace
}  // namespace eng
