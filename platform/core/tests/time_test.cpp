/*
 * Checks game time and what runs on it: fixed steps, timed calls and routines. The TimeCap tests
 * drive a bare Time, while the TimeTest ones load a scene with a Probe and run whole frames,
 * reading the results from its counter or the journal. Many tests run one frame before scheduling,
 * so that start-up steps are out of the way. Expected counts follow from the frame length passed
 * in, not from the wall clock.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/testing.h"
#include "platform/core/tests/probe.h"

namespace eng {
namespace {

using testing::Journal;
using testing::Probe;

class TimeTest : public EngineTest {
 protected:
  // The probes hold a reference to j and write to it as they are destroyed. Members of this class
  // die before those of the base, so the engine has to go here, while j still exists.
  ~TimeTest() override { engine_.reset(); }
  Journal j;
  Probe* probe = nullptr;
  void SetUp() override {
    engine().scenes.add(0, "a", [&](Engine& e) { probe = &e.createObject("A").add<Probe>(j, "p"); });
    engine().loadNow(0);
  }
};

TEST(TimeCap, FrameTimeIsCappedAtAThirdOfASecondAndScaled) {
  struct Case {
    float real, scale, expectDelta;
  };
  // The cap comes before the scale: 1 s at half speed gives 0.5 / 3, whereas scaling first would
  // give 0.5 and then a cap of 1/3. Real time stays uncapped.
  for (Case c : {Case{0.1f, 1, 0.1f}, Case{1.0f, 1, 1.0f / 3}, Case{1.0f, 0.5f, 0.5f / 3}, Case{0.05f, 0, 0}}) {
    Time t;
    t.setTimeScale(c.scale);
    t.beginFrame(c.real);
    EXPECT_FLOAT_EQ(t.deltaTime(), c.expectDelta) << c.real << " x " << c.scale;
    EXPECT_FLOAT_EQ(t.time(), c.expectDelta);
    EXPECT_FLOAT_EQ(t.realtimeSinceStartup(), c.real);
    EXPECT_EQ(t.frameCount(), 1);
  }
}

TEST(TimeCap, FixedStepsFollowGameTime) {
  Time t;
  int steps = 0;
  // beginFrame returns how many fixed steps the frame owes. Fifty in one second means a step of
  // 0.02 s, so at scale 0.2 the 0.2 s of game time holds ten.
  for (int i = 0; i < 60; ++i) steps += t.beginFrame(1.0f / 60);
  EXPECT_EQ(steps, 50);  // one second of game time
  t.setTimeScale(0.2f);
  steps = 0;
  for (int i = 0; i < 60; ++i) steps += t.beginFrame(1.0f / 60);
  EXPECT_EQ(steps, 10);  // slow motion: a fifth as many
}

TEST_F(TimeTest, TimeScaleZeroFreezesGameTimeCallsRoutinesAndFixedSteps) {
  int fixedSteps = 0, routineSteps = 0;
  struct Counter : Behaviour {
    ENG_BEHAVIOUR(Counter)
    int* fixed = nullptr;
    void fixedStep() override { ++*fixed; }
  };
  auto& c = engine().findPath("A")->add<Counter>();
  c.fixed = &fixedSteps;
  // The counter is passed as a parameter because a coroutine copies its parameters into its own
  // frame; a capture would stay in the lambda object, which the routine does not keep alive.
  auto routine = [](int* n) -> Routine {
    while (true) {
      co_await waitSeconds(0.5f);
      ++*n;
    }
  };
  frames(1);
  probe->invoke("tick", 0.5f);
  probe->startRoutine(routine(&routineSteps));
  // Both waits are already pending when time stops, so this covers calls in flight and not just
  // new ones.
  engine().time.setTimeScale(0.0f);
  float gameTime = engine().time.time();
  long frame = engine().time.frameCount();
  float real = engine().time.realtimeSinceStartup();
  int fixedBefore = fixedSteps;
  frames(120);
  EXPECT_EQ(engine().time.time(), gameTime);
  EXPECT_EQ(engine().time.deltaTime(), 0.0f);
  EXPECT_EQ(fixedSteps, fixedBefore);
  EXPECT_EQ(probe->counter, 0);
  EXPECT_EQ(routineSteps, 0);
  EXPECT_EQ(engine().time.frameCount(), frame + 120);
  // Real time is a sum of 120 float additions, hence the tolerance; 120 / 60 gives the 2 s.
  EXPECT_NEAR(engine().time.realtimeSinceStartup(), real + 2.0f, 1e-3);

  engine().time.setTimeScale(1.0f);
  // 31 / 60 is about 0.517 s: past the 0.5 s both waits need, yet well short of the routine's
  // second round at 1 s.
  frames(31);  // a little over half a second
  EXPECT_EQ(probe->counter, 1);
  EXPECT_EQ(routineSteps, 1);
  EXPECT_GT(fixedSteps, fixedBefore);
}

TEST_F(TimeTest, TimedCallsOnceRepeatingAndCancel) {
  frames(1);
  struct Case {
    const char* what;
    std::function<void()> schedule;
    float seconds;
    int expect;
  };
  std::vector<Case> cases = {
      {"once", [&] { probe->invoke("tick", 0.25f); }, 1.0f, 1},
      {"not yet", [&] { probe->invoke("tick", 0.5f); }, 0.4f, 0},
      {"repeating", [&] { probe->invokeRepeating("tick", 0.1f, 0.2f); }, 1.0f, 5},  // .1 .3 .5 .7 .9
      {"cancelled", [&] { probe->invoke("tick", 0.1f); probe->cancelInvoke("tick"); }, 1.0f, 0},
      {"cancel from inside", [&] { probe->invokeRepeating("tick", 0.1f, 0.1f); probe->invoke("cancelTick", 0.35f); },
       1.0f, 3},
  };
  for (auto& c : cases) {
    // Clears what the last case left behind. The "not yet" call still has 0.1 s to go and would
    // tick during the next case.
    probe->cancelInvoke();
    probe->counter = 0;
    c.schedule();
    // Rounded, not truncated, since a float quotient just under 50 would lose a frame.
    frames(static_cast<int>(std::lround(c.seconds / 0.02f)), 0.02f);
    EXPECT_EQ(probe->counter, c.expect) << c.what;
  }
  // An operation the class does not have fails the test that names it.
  EXPECT_NONFATAL_FAILURE(probe->invoke("nosuchop", 0.1f), "timed call of an unknown operation Probe.nosuchop");
  EXPECT_FALSE(probe->isInvoking("nosuchop"));
  // In the game (no handler) the same fault is one log line, not one a call.
  Log::setWiringHandler({});
  LogCapture log;
  for (int i = 0; i < 3; ++i) probe->invoke("nosuchop", 0.1f);
  // The earlier failure went to the handler, so it did not use up the single log line expected
  // here.
  EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                          [](const std::string& l) { return l.find("Probe.nosuchop") != std::string::npos; }),
            1);
}

TEST_F(TimeTest, TimedCallsRunAfterUpdatesAndBeforeAfterUpdate) {
  auto& p2 = engine().findPath("A")->add<Probe>(j, "q", true);
  frames(1);
  p2.invoke("tick", 0.0f);
  // Cleared after the invoke, so a zero-delay call that ran at once would be missing from the list
  // below.
  j.clear();
  frames(1);
  std::vector<std::string> expect{"q.update", "q.tick", "q.afterUpdate", "q.gui"};
  // A 1/60 s frame is shorter than a fixed step, so whether one falls in it depends on the time
  // carried over.
  std::erase(j, "q.fixed");
  EXPECT_EQ(j, expect);
}

TEST_F(TimeTest, RoutinesWaitForNextFrameEndOfFrameAndSeconds) {
  auto& p2 = engine().findPath("A")->add<Probe>(j, "q", true);
  frames(1);
  auto routine = [](Journal* jj) -> Routine {
    jj->push_back("r.begin");
    co_await nextFrame();
    jj->push_back("r.nextFrame");
    co_await endOfFrame();
    jj->push_back("r.endOfFrame");
    co_await waitSeconds(0.1f);
    jj->push_back("r.seconds");
  };
  j.clear();
  p2.startRoutine(routine(&j), "R");
  EXPECT_EQ(j, (Journal{"r.begin"})) << "runs at once up to its first wait";
  j.clear();
  frames(1, 0.05f);
  std::erase(j, "q.fixed");
  EXPECT_EQ(j, (Journal{"q.update", "r.nextFrame", "q.afterUpdate", "q.gui", "r.endOfFrame"}));
  j.clear();
  frames(1, 0.05f);
  EXPECT_EQ(std::count(j.begin(), j.end(), "r.seconds"), 0);
  // The 0.1 s wait ends right on the second 0.05 s frame, where rounding could go either way; the
  // third frame gives it room.
  frames(2, 0.05f);
  EXPECT_EQ(std::count(j.begin(), j.end(), "r.seconds"), 1);
}

TEST_F(TimeTest, DeactivationAndStopEndRoutines) {
  int n = 0;
  auto counter = [](int* c) -> Routine {
    while (true) {
      ++*c;
      co_await nextFrame();
    }
  };
  frames(1);
  probe->startRoutine(counter(&n), "Pulse");
  frames(3);
  // One count at once on starting, then one for each of the three frames.
  EXPECT_EQ(n, 4);
  probe->stopRoutine("Pulse");
  frames(3);
  EXPECT_EQ(n, 4);
  probe->startRoutine(counter(&n));
  engine().findPath("A")->setActive(false);
  engine().findPath("A")->setActive(true);
  frames(3);
  // The restarted routine counts once on starting, 4 to 5, and is ended before its next frame;
  // reactivating the object does not resume it.
  EXPECT_EQ(n, 5) << "deactivation stopped it for good";
}

}  // namespace
}  // namespace eng
