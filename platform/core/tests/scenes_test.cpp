#include <gtest/gtest.h>

#include "platform/core/testing.h"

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

}  // namespace
}  // namespace eng
