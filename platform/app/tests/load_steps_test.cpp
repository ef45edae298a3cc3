// The loading frame's count: steps done of the total, one at a time, never
// past the total, the worker's steps waited for in their turn, and the first
// scene built only at its step, after the pieces it needs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/load_steps.h"
#include "platform/app/runner.h"
#include "platform/core/testing.h"

namespace {

using eng::LoadStep;
using eng::LoadSteps;

TEST(LoadSteps, CountsEachStepOnceInOrderAndNeverPassesTheTotal) {
  std::vector<std::string> ran;
  LoadSteps steps;
  for (const char* name : {"sounds", "pictures", "scene"}) steps.add(LoadStep{name, [&ran, name] { ran.push_back(name); }});
  ASSERT_EQ(steps.total(), 3);
  struct Expected {
    int done;
    const char* next;
  };
  const Expected table[] = {{0, "sounds"}, {1, "pictures"}, {2, "scene"}, {3, ""}};
  for (const Expected& e : table) {
    EXPECT_EQ(steps.done(), e.done);
    EXPECT_EQ(steps.nextName(), e.next);
    EXPECT_EQ(steps.finished(), e.done == 3);
    EXPECT_EQ(steps.runNext(), e.done < 3) << "at " << e.done;
  }
  // Asked again once finished: nothing runs, the count stays at the total.
  EXPECT_FALSE(steps.runNext());
  EXPECT_EQ(steps.done(), 3);
  EXPECT_EQ(ran, (std::vector<std::string>{"sounds", "pictures", "scene"}));
}

TEST(LoadSteps, NoStepsIsFinishedAtOnce) {
  LoadSteps steps;
  EXPECT_TRUE(steps.finished());
  EXPECT_FALSE(steps.runNext());
  EXPECT_EQ(steps.done(), 0);
}

TEST(LoadSteps, WorkerStepsRunAheadOffTheMainThreadAndAreWaitedForInTheirTurn) {
  const std::thread::id main = std::this_thread::get_id();
  std::atomic<int> madeOnWorker{0};
  std::thread::id sawWorker{};
  std::vector<int> sound;
  LoadSteps steps;
  steps.add(LoadStep{"sounds",
                     [&] {
                       sawWorker = std::this_thread::get_id();
                       std::this_thread::sleep_for(std::chrono::milliseconds(20));  // still running at its turn
                       sound.assign(1000, 7);
                       ++madeOnWorker;
                     },
                     true});
  steps.add(LoadStep{"pictures", [&] { ++madeOnWorker; }, true});
  int soundSeen = -1;
  steps.add(LoadStep{"scene", [&] { soundSeen = static_cast<int>(sound.size()); }});
  steps.startWorker();
  // The first step's turn comes while the worker still sleeps in it: it is
  // waited for, and counted only once it is made.
  ASSERT_TRUE(steps.runNext());
  EXPECT_EQ(steps.done(), 1);
  EXPECT_NE(sawWorker, main);
  EXPECT_EQ(sound.size(), 1000u);
  ASSERT_TRUE(steps.runNext());
  EXPECT_EQ(madeOnWorker.load(), 2);
  ASSERT_TRUE(steps.runNext());
  EXPECT_EQ(soundSeen, 1000);  // the main thread's step sees what the worker made
  EXPECT_TRUE(steps.finished());
}

TEST(LoadSteps, AWorkerStepThatFailsFailsInItsTurnAndIsNotCounted) {
  LoadSteps steps;
  steps.add(LoadStep{"sounds", [] { throw std::runtime_error("no memory for the music"); }, true});
  steps.add(LoadStep{"pictures", [] {}, true});
  steps.startWorker();
  EXPECT_THROW(steps.runNext(), std::runtime_error);
  EXPECT_EQ(steps.done(), 0);
  EXPECT_FALSE(steps.finished());
}

class FirstSceneSteps : public eng::EngineTest {};

TEST_F(FirstSceneSteps, TheSceneIsBuiltAtItsOwnStepAfterItsPiecesAndBeforeWhatNeedsIt) {
  std::vector<std::string> log;
  engine().scenes.add(0, "menu", [&](eng::Engine& e) {
    log.push_back("build");
    e.createObject("Title");
  });
  engine().scenes.add(2, "levels", [](eng::Engine&) {});
  eng::addScenePreparation("menu", [&](eng::Engine& e) {
    eng::ScenePreparation p;
    p.before.push_back(LoadStep{"sounds", [&] { log.push_back("sounds:" + e.scenes.activeName()); }, true});
    p.after.push_back(LoadStep{"text", [&] { log.push_back(std::string("text:") + (e.findPath("Title") ? "built" : "none")); }});
    return p;
  });
  eng::RunOptions opts;
  LoadSteps steps = eng::firstSceneSteps(engine(), opts);
  ASSERT_EQ(steps.total(), 3);
  steps.startWorker();
  std::vector<std::string> active;
  std::vector<bool> behind;  // no loading frame is drawn over the built scene
  while (steps.runNext()) {
    active.push_back(engine().scenes.activeName());
    behind.push_back(steps.sceneBehind());
  }
  EXPECT_EQ(log, (std::vector<std::string>{"sounds:", "build", "text:built"}));
  EXPECT_EQ(active, (std::vector<std::string>{"", "menu", "menu"}));
  EXPECT_EQ(behind, (std::vector<bool>{false, true, true}));
  // The loading is no frame of the game: scripts count their frames from here.
  EXPECT_EQ(engine().time.frameCount(), 0);

  // Another first scene (--scene) has no preparation: its build is the one step.
  opts.scene = "levels";
  LoadSteps other = eng::firstSceneSteps(engine(), opts);
  EXPECT_EQ(other.total(), 1);
  EXPECT_EQ(other.nextName(), "scene");
  other.runNext();
  EXPECT_EQ(engine().scenes.activeName(), "levels");
}

// The window's own start (the store, the speakers) comes before the scene's
// pieces, with no scene active yet, and in the order given. The pieces made on
// the worker may run beside the window's start, but are done before the build.
TEST_F(FirstSceneSteps, TheWindowsOwnStartRunsFirstInItsOrder) {
  std::vector<std::string> log;  // the frames' thread only
  std::atomic<bool> soundsMade{false};
  engine().scenes.add(0, "menu", [&](eng::Engine&) { log.push_back(soundsMade ? "build after sounds" : "build"); });
  eng::addScenePreparation("menu", [&](eng::Engine&) {
    eng::ScenePreparation p;
    p.before.push_back(LoadStep{"sounds", [&] { soundsMade = true; }, true});
    return p;
  });
  std::vector<LoadStep> start;
  for (const char* name : {"store", "speakers"})
    start.push_back(LoadStep{name, [&, name] { log.push_back(name + std::string(":") + engine().scenes.activeName()); }});
  LoadSteps steps = eng::firstSceneSteps(engine(), eng::RunOptions{}, std::move(start));
  ASSERT_EQ(steps.total(), 4);
  EXPECT_EQ(steps.nextName(), "store");
  steps.startWorker();
  std::vector<std::string> names;
  while (!steps.finished()) {
    names.push_back(steps.nextName());
    steps.runNext();
  }
  EXPECT_EQ(names, (std::vector<std::string>{"store", "speakers", "sounds", "scene"}));
  EXPECT_EQ(log, (std::vector<std::string>{"store:", "speakers:", "build after sounds"}));
}

}  // namespace
