#include "scripts/frontend/touch_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/testing.h"
#include "platform/input/input.h"

namespace {

using eng::PlatformKind;
using eng::TouchPhase;

// Writes every event it hears as "kind id x y".
struct Recorder : eng::Behaviour {
  ENG_BEHAVIOUR(Recorder)
  std::vector<std::string> heard;
  void note(const char* kind, int id, glm::vec2 p) {
    heard.push_back(std::string(kind) + " " + std::to_string(id) + " " + std::to_string(static_cast<int>(p.x)) + " " +
                    std::to_string(static_cast<int>(p.y)));
  }
  void Begin(int id, glm::vec2 p) { note("begin", id, p); }
  void Moved(int id, glm::vec2 p) { note("moved", id, p); }
  void Stationary(int id, glm::vec2 p) { note("stationary", id, p); }
  void Ended(int id, glm::vec2 p) { note("ended", id, p); }
  void Cancelled(int id, glm::vec2 p) { note("cancelled", id, p); }

  void listen(TouchHandler& h) {
    h.onTouchesBegin.add(TTouches(this, &Recorder::Begin));
    h.onTouchesMoved.add(TTouches(this, &Recorder::Moved));
    h.onTouchesStationary.add(TTouches(this, &Recorder::Stationary));
    h.onTouchesEnded.add(TTouches(this, &Recorder::Ended));
    h.onTouchesCancelled.add(TTouches(this, &Recorder::Cancelled));
  }
};

class TouchHandlerTest : public eng::EngineTest {
 protected:
  TouchHandlerTest() {
    engine().app.screenWidth = 800;
    engine().app.screenHeight = 600;
    rec = &engine().createObject("Listener").add<Recorder>();
    rec->listen(TouchHandler::SharedHandler());
    frames(1);  // the handler starts
  }
  eng::Input& input() { return eng::Input::of(engine()); }
  // One frame's events; what the listener heard in it.
  std::vector<std::string> frameHeard() {
    rec->heard.clear();
    frames(1);
    return rec->heard;
  }
  Recorder* rec = nullptr;
};

using Heard = std::vector<std::string>;

TEST_F(TouchHandlerTest, TouchPhasesReachTheirListsWithTopLeftPositions) {
  struct Case {
    const char* what;
    int finger;
    TouchPhase phase;
    glm::vec2 bottomUp;
    const char* heard;
  };
  // Each finger runs its phases in turn; positions are the platform's
  // bottom-up pixels, the listeners get y from the top.
  const Case cases[] = {
      {"bottom-left corner", 3, TouchPhase::Began, {0, 0}, "begin 3 0 600"},
      {"moved to the top edge", 3, TouchPhase::Moved, {120, 600}, "moved 3 120 0"},
      {"resting", 3, TouchPhase::Stationary, {120, 600}, "stationary 3 120 0"},
      {"lifted in the middle", 3, TouchPhase::Ended, {400, 150}, "ended 3 400 450"},
      {"a second finger", 7, TouchPhase::Began, {10, 590}, "begin 7 10 10"},
      {"cancelled by the platform", 7, TouchPhase::Canceled, {20, 580}, "cancelled 7 20 20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    input().touchEvent(c.finger, c.phase, c.bottomUp);
    EXPECT_EQ(frameHeard(), Heard{c.heard});
  }
}

TEST_F(TouchHandlerTest, TouchesOfOneFrameComeInThePlatformsOrder) {
  input().touchEvent(1, TouchPhase::Began, {100, 100});
  input().touchEvent(2, TouchPhase::Began, {200, 200});
  EXPECT_EQ(frameHeard(), (Heard{"begin 1 100 500", "begin 2 200 400"}));
  // Next frame: the first rests, the second moves.
  input().touchEvent(2, TouchPhase::Moved, {250, 200});
  EXPECT_EQ(frameHeard(), (Heard{"stationary 1 100 500", "moved 2 250 400"}));
}

TEST_F(TouchHandlerTest, TheMouseStandsInForTouchesOnlyOnWindowsOrMacDesktops) {
  struct Case {
    PlatformKind platform;
    bool stimulate;
    bool mouse;
  };
  const Case cases[] = {
      {PlatformKind::WindowsDesktop, true, true},  {PlatformKind::MacDesktop, true, true},
      {PlatformKind::Editor, true, true},          {PlatformKind::WindowsDesktop, false, false},
      {PlatformKind::Android, true, false},        {PlatformKind::IPhone, true, false},
      {PlatformKind::LinuxDesktop, true, false},
  };
  for (const Case& c : cases) {
    engine().app.platform = c.platform;
    TouchHandler::stimulateMouseTouches = c.stimulate;
    EXPECT_EQ(TouchHandler::SharedHandler().usesMouse(), c.mouse)
        << static_cast<int>(c.platform) << " stimulate " << c.stimulate;
  }
  // On a phone a touch still arrives with the flag on.
  engine().app.platform = PlatformKind::Android;
  input().touchEvent(4, TouchPhase::Began, {50, 50});
  EXPECT_EQ(frameHeard(), Heard{"begin 4 50 550"});
}

TEST_F(TouchHandlerTest, MouseEventsInTheirOrder) {
  engine().app.platform = PlatformKind::WindowsDesktop;
  TouchHandler::stimulateMouseTouches = true;
  input().mouseMoveEvent({300, 300});
  frames(1);  // the pointer's first position carries no motion

  struct Step {
    const char* what;
    std::vector<std::pair<int, bool>> buttons;  // button, down
    glm::vec2 moveTo;                           // x < -1000: stays still
    Heard heard;
  };
  const glm::vec2 still{-5000, 0};
  const Step steps[] = {
      {"a still pointer inside", {}, still, {}},
      {"left down while moving", {{0, true}}, {310, 300}, {"begin 0 310 300", "moved -1 310 300"}},
      {"left up, still", {{0, false}}, still, {"ended 0 310 300"}},
      {"right down and left down", {{0, true}, {1, true}}, still, {"begin 0 310 300", "begin 1 310 300"}},
      {"middle down while moving ends the frame", {{2, true}}, {320, 280}, {"begin 2 320 320"}},
      {"a plain move", {}, {330, 280}, {"moved -1 330 320"}},
      {"moved out of the window", {}, {900, 280}, {"moved -1 900 320"}},
      {"still outside: cancelled", {}, still, {"cancelled -1 900 320"}},
      {"and every frame it stays", {}, still, {"cancelled -1 900 320"}},
      // Only the middle button ends the frame's mouse processing.
      {"right up outside", {{1, false}}, still, {"ended 1 900 320", "cancelled -1 900 320"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    for (auto [b, down] : s.buttons) input().mouseButtonEvent(b, down);
    if (s.moveTo.x > -1000) input().mouseMoveEvent(s.moveTo);
    EXPECT_EQ(frameHeard(), s.heard);
  }
}

TEST_F(TouchHandlerTest, MouseEventsNeedListenersOnTheirOwnList) {
  engine().app.platform = PlatformKind::MacDesktop;
  TouchHandler::stimulateMouseTouches = true;
  TouchHandler& h = TouchHandler::SharedHandler();
  input().mouseMoveEvent({300, 300});
  frames(1);
  // Without begin listeners a middle press does not end the frame's mouse
  // processing: the move is raised.
  h.onTouchesBegin.clear();
  input().mouseButtonEvent(2, true);
  input().mouseMoveEvent({310, 300});
  EXPECT_EQ(frameHeard(), Heard{"moved -1 310 300"});
}

TEST_F(TouchHandlerTest, ListenersRunInOrderAndComeOffByTheirLastOccurrence) {
  TouchHandler& h = TouchHandler::SharedHandler();
  Recorder& other = engine().createObject("Other").add<Recorder>();
  h.onTouchesBegin.add(TTouches(&other, &Recorder::Begin));
  h.onTouchesBegin.add(TTouches(rec, &Recorder::Begin));  // twice: runs twice
  ASSERT_EQ(h.onTouchesBegin.size(), 3u);

  input().touchEvent(1, TouchPhase::Began, {0, 600});
  EXPECT_EQ(frameHeard(), (Heard{"begin 1 0 0", "begin 1 0 0"}));
  EXPECT_EQ(other.heard, Heard{"begin 1 0 0"});

  // The last occurrence goes: the first registration keeps its place.
  EXPECT_TRUE(h.onTouchesBegin.remove(TTouches(rec, &Recorder::Begin)));
  EXPECT_FALSE(h.onTouchesBegin.remove(TTouches(rec, &Recorder::Moved))) << "another method is another listener";
  EXPECT_FALSE(h.onTouchesBegin.remove(TTouches(rec, &Recorder::Ended)));
  ASSERT_EQ(h.onTouchesBegin.size(), 2u);
  input().touchEvent(1, TouchPhase::Ended, {0, 600});
  frames(1);
  other.heard.clear();
  input().touchEvent(2, TouchPhase::Began, {0, 600});
  EXPECT_EQ(frameHeard(), Heard{"begin 2 0 0"});
  EXPECT_EQ(other.heard, Heard{"begin 2 0 0"});
}

// Takes itself off the list while the event runs, and adds another.
struct Quitter : eng::Behaviour {
  ENG_BEHAVIOUR(Quitter)
  int calls = 0;
  Recorder* late = nullptr;
  void Begin(int, glm::vec2) {
    ++calls;
    TouchHandler& h = TouchHandler::SharedHandler();
    h.onTouchesBegin.remove(TTouches(this, &Quitter::Begin));
    h.onTouchesBegin.add(TTouches(late, &Recorder::Begin));
  }
};

TEST_F(TouchHandlerTest, AListenerChangingTheListDoesNotChangeWhoHearsThisEvent) {
  TouchHandler& h = TouchHandler::SharedHandler();
  h.onTouchesBegin.clear();
  Quitter& q = engine().createObject("Quitter").add<Quitter>();
  q.late = &engine().createObject("Late").add<Recorder>();
  h.onTouchesBegin.add(TTouches(&q, &Quitter::Begin));
  h.onTouchesBegin.add(TTouches(rec, &Recorder::Begin));

  input().touchEvent(1, TouchPhase::Began, {0, 0});
  EXPECT_EQ(frameHeard(), Heard{"begin 1 0 600"}) << "the second listener still hears the event";
  EXPECT_EQ(q.calls, 1);
  EXPECT_TRUE(q.late->heard.empty()) << "one added during the event hears only later ones";

  input().touchEvent(1, TouchPhase::Ended, {0, 0});
  frames(1);
  input().touchEvent(2, TouchPhase::Began, {0, 0});
  frameHeard();
  EXPECT_EQ(q.calls, 1);
  EXPECT_EQ(q.late->heard, Heard{"begin 2 0 600"});
}

TEST_F(TouchHandlerTest, OneSharedObjectAcrossLoadsAFreshOneAfterItIsDestroyed) {
  engine().scenes.add(0, "a", [](eng::Engine& e) { e.createObject("Thing"); });
  TouchHandler& first = TouchHandler::SharedHandler();
  EXPECT_EQ(first.object().name, "TouchHandler");
  EXPECT_EQ(&TouchHandler::SharedHandler(), &first);
  engine().loadNow(0);
  frames(1);
  ASSERT_TRUE(TouchHandler::handler);
  EXPECT_EQ(&TouchHandler::SharedHandler(), &first) << "kept across the load, lists and all";
  EXPECT_EQ(first.onTouchesBegin.size(), 1u);

  engine().destroy(first.object());
  frames(1);
  TouchHandler& fresh = TouchHandler::SharedHandler();
  EXPECT_TRUE(fresh.onTouchesBegin.empty());
  EXPECT_TRUE(fresh.onTouchesEnded.empty());
  EXPECT_EQ(engine().findPath("TouchHandler"), &fresh.object());
}

TEST_F(TouchHandlerTest, QuittingEmptiesTheListsAndRemovesTheObject) {
  TouchHandler& h = TouchHandler::SharedHandler();
  engine().quit();
  EXPECT_TRUE(h.onTouchesBegin.empty());
  EXPECT_TRUE(h.onTouchesMoved.empty());
  EXPECT_TRUE(h.onTouchesStationary.empty());
  EXPECT_TRUE(h.onTouchesEnded.empty());
  EXPECT_TRUE(h.onTouchesCancelled.empty());
  frames(1);
  EXPECT_FALSE(TouchHandler::handler);
}

// Counts into a number that outlives it.
struct Counter : eng::Behaviour {
  ENG_BEHAVIOUR(Counter)
  int* calls = nullptr;
  void Begin(int, glm::vec2) { ++*calls; }
};

TEST_F(TouchHandlerTest, AListenerWhoseBehaviourWentIsSkipped) {
  int calls = 0;
  Counter& c = engine().createObject("Counter").add<Counter>();
  c.calls = &calls;
  TouchHandler::SharedHandler().onTouchesBegin.add(TTouches(&c, &Counter::Begin));
  input().touchEvent(1, TouchPhase::Began, {0, 0});
  frames(1);
  ASSERT_EQ(calls, 1);
  input().touchEvent(1, TouchPhase::Ended, {0, 0});
  frames(1);

  engine().destroy(c.object());
  frames(1);
  // Still on the list (it never unregistered), but never called again.
  EXPECT_EQ(TouchHandler::SharedHandler().onTouchesBegin.size(), 2u);
  input().touchEvent(2, TouchPhase::Began, {0, 0});
  frames(1);
  EXPECT_EQ(calls, 1);
}

}  // namespace
