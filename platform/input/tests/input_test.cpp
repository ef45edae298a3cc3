#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/core/log.h"
#include "platform/core/testing.h"
#include "platform/input/input.h"

namespace eng {
namespace {

class InputTest : public EngineTest {
 protected:
  Input& in() { return Input::of(engine()); }
  void frame() { engine().frame(1.0f / 60.0f); }
  // The phase of a finger this frame, or "none".
  std::string phase(int finger) {
    const Touch* t = in().touch(finger);
    return t ? std::string(touchPhaseName(t->phase)) : "none";
  }
};

TEST_F(InputTest, TouchWalksThroughItsPhasesFrameByFrame) {
  in().touchEvent(3, TouchPhase::Began, {100, 200});
  frame();
  EXPECT_EQ(phase(3), "began");
  frame();
  EXPECT_EQ(phase(3), "stationary");
  in().touchEvent(3, TouchPhase::Moved, {110, 190});
  in().touchEvent(3, TouchPhase::Moved, {115, 185});
  frame();
  EXPECT_EQ(phase(3), "moved");
  EXPECT_EQ(in().touch(3)->position, glm::vec2(115, 185));
  EXPECT_EQ(in().touch(3)->deltaPosition, glm::vec2(15, -15));
  in().touchEvent(3, TouchPhase::Stationary, {115, 185});
  frame();
  EXPECT_EQ(phase(3), "stationary");
  in().touchEvent(3, TouchPhase::Ended, {115, 185});
  frame();
  EXPECT_EQ(phase(3), "ended");
  frame();
  EXPECT_EQ(phase(3), "none");
  EXPECT_EQ(in().touchCount(), 0);
}

TEST_F(InputTest, TapBetweenTwoFramesIsSeenAsBeganThenEnded) {
  in().touchEvent(1, TouchPhase::Began, {5, 5});
  in().touchEvent(1, TouchPhase::Ended, {5, 5});
  in().touchEvent(2, TouchPhase::Began, {9, 9});  // another finger does not wait for finger 1's end
  frame();
  EXPECT_EQ(phase(1), "began");
  EXPECT_EQ(phase(2), "began");
  frame();
  EXPECT_EQ(phase(1), "ended");
  EXPECT_EQ(phase(2), "stationary");
}

// What each frame shows of a watched input: "D" went down this frame, "H"
// held from before, "-" up; frames joined by spaces.
struct Watched {
  const char* name;
  std::function<void(Input&, bool)> press;
  std::function<bool(Input&)> down, held;
};

Watched watchedKey(Key k, const char* name) {
  return {name, [k](Input& i, bool d) { i.keyEvent(k, d); }, [k](Input& i) { return i.keyDown(k); },
          [k](Input& i) { return i.key(k); }};
}
Watched watchedPad(int pad, PadButton b, const char* name) {
  return {name, [pad, b](Input& i, bool d) { i.padButtonEvent(pad, b, d); },
          [pad, b](Input& i) { return i.padButtonDown(b, pad); }, [pad, b](Input& i) { return i.padButton(b, pad); }};
}
Watched watchedFinger(int f, const char* name) {
  auto phaseIs = [f](Input& i, std::initializer_list<TouchPhase> phases) {
    const Touch* t = i.touch(f);
    return t && std::find(phases.begin(), phases.end(), t->phase) != phases.end();
  };
  return {name, [f](Input& i, bool d) { i.touchEvent(f, d ? TouchPhase::Began : TouchPhase::Ended, {f * 10.0f, 5}); },
          [phaseIs](Input& i) { return phaseIs(i, {TouchPhase::Began}); },
          [phaseIs](Input& i) { return phaseIs(i, {TouchPhase::Moved, TouchPhase::Stationary}); }};
}
Watched watchedMouse(int b, const char* name) {
  return {name, [b](Input& i, bool d) { i.mouseButtonEvent(b, d); }, [b](Input& i) { return i.mouseButtonDown(b); },
          [b](Input& i) { return i.mouseButton(b); }};
}

// Taps queued between two frames: each key, button and finger goes down in
// the first frame and up in the second, whatever else was tapped with it, and
// a burst of taps of one of them counts as one press.
TEST_F(InputTest, TapsOfDifferentKeysButtonsAndFingersNeverWaitForEachOther) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> taps;  // (watched input, taps in a row)
    std::vector<std::string> frames;        // per watched input, three frames
  };
  std::vector<Watched> inputs = {watchedKey(Key::Space, "space"), watchedKey(Key::Escape, "escape"),
                                 watchedPad(1, PadButton::A, "pad A"), watchedFinger(3, "finger 3"),
                                 watchedFinger(4, "finger 4"), watchedMouse(1, "right button")};
  const std::string tapped = "D - -", untouched = "- - -";
  const Case cases[] = {
      {"two keys", {{0, 1}, {1, 1}}, {tapped, tapped, untouched, untouched, untouched, untouched}},
      {"a burst of 1000 space taps, then escape", {{0, 1000}, {1, 1}},
       {tapped, tapped, untouched, untouched, untouched, untouched}},
      {"a chattering pad, then a key", {{2, 300}, {0, 1}}, {tapped, untouched, tapped, untouched, untouched, untouched}},
      {"two fingers", {{3, 1}, {4, 1}}, {untouched, untouched, untouched, tapped, tapped, untouched}},
      {"an autoclicker, then a finger", {{5, 500}, {3, 1}},
       {untouched, untouched, untouched, tapped, untouched, tapped}},
      {"everything at once", {{0, 2}, {1, 1}, {2, 3}, {3, 4}, {4, 1}, {5, 2}},
       {tapped, tapped, tapped, tapped, tapped, tapped}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto [which, n] : c.taps)
      for (int t = 0; t < n; ++t) {
        inputs[which].press(in(), true);
        inputs[which].press(in(), false);
      }
    std::vector<std::string> got(inputs.size());
    for (int f = 0; f < 3; ++f) {
      frame();
      for (size_t i = 0; i < inputs.size(); ++i) {
        if (f > 0) got[i] += ' ';
        got[i] += inputs[i].down(in()) ? 'D' : inputs[i].held(in()) ? 'H' : '-';
      }
    }
    for (size_t i = 0; i < inputs.size(); ++i) EXPECT_EQ(got[i], c.frames[i]) << inputs[i].name;
    EXPECT_EQ(in().queuedEvents(), 0u);
  }
}

// A key held down, released and pressed again before the next frame: the
// press is seen after the release, whatever else happened in the burst.
TEST_F(InputTest, ReleaseAndPressOfAHeldKeyAreSeenInTurn) {
  in().keyEvent(Key::D, true);
  frame();
  for (int t = 0; t < 50; ++t) {
    in().keyEvent(Key::D, false);
    in().keyEvent(Key::D, true);
  }
  in().keyEvent(Key::D, false);
  in().keyEvent(Key::D, true);
  frame();
  EXPECT_TRUE(in().keyUp(Key::D));
  frame();
  EXPECT_TRUE(in().keyDown(Key::D));
  frame();
  EXPECT_TRUE(in().key(Key::D)) << "the last change was a press: still held";
  EXPECT_EQ(in().queuedEvents(), 0u);
}

// Floods of events between two frames (a stalled frame, an autoclicker, a
// broken touch screen): the queue stays within its bound, what came last
// still decides what is held, and the key pressed after the flood works.
TEST_F(InputTest, QueueIsBoundedThroughAFlood) {
  struct Case {
    const char* what;
    std::function<void(Input&, int)> event;
    bool spaceSeen;  // a key press after the flood gets in
  };
  const Case cases[] = {
      {"pad taps and pointer moves",
       [](Input& i, int t) {
         i.padButtonEvent(0, PadButton::X, true);
         i.padButtonEvent(0, PadButton::X, false);
         i.mouseMoveEvent({static_cast<float>(t % 50), 1});
       },
       true},
      {"a new finger every event", [](Input& i, int t) { i.touchEvent(100 + t, TouchPhase::Began, {1, 1}); }, false},
      {"typed text", [](Input& i, int) { i.textEvent("x"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    size_t most = 0;
    for (int t = 0; t < 100000; ++t) {
      c.event(in(), t);
      most = std::max(most, in().queuedEvents());
    }
    in().keyEvent(Key::Space, true);
    in().keyEvent(Key::Space, false);
    EXPECT_LE(std::max(most, in().queuedEvents()), 2 * Input::kMaxQueuedEvents);
    frame();
    EXPECT_EQ(in().keyDown(Key::Space), c.spaceSeen);
    for (int f = 0; f < 4; ++f) frame();
    EXPECT_EQ(in().queuedEvents(), 0u);
    EXPECT_FALSE(in().padButton(PadButton::X, 0)) << "the pad's last release came in";
    EXPECT_FALSE(in().key(Key::Space));
    in().releaseAll();
    frame();
    frame();
    in().keyEvent(Key::Space, true);  // room again
    frame();
    EXPECT_TRUE(in().keyDown(Key::Space));
    in().keyEvent(Key::Space, false);
    frame();
  }
}

TEST_F(InputTest, TouchesKeepTheOrderTheyBeganInAndStrayMovesAreIgnored) {
  in().touchEvent(7, TouchPhase::Began, {1, 1});
  in().touchEvent(2, TouchPhase::Began, {2, 2});
  in().touchEvent(5, TouchPhase::Moved, {3, 3});  // never went down
  frame();
  ASSERT_EQ(in().touchCount(), 2);
  EXPECT_EQ(in().touches()[0].fingerId, 7);
  EXPECT_EQ(in().touches()[1].fingerId, 2);
}

TEST_F(InputTest, LeftMouseButtonIsFingerZeroOnlyOnALinuxDesktop) {
  struct Case {
    PlatformKind platform;
    bool finger;
  };
  for (Case c : {Case{PlatformKind::LinuxDesktop, true}, Case{PlatformKind::WindowsDesktop, false}}) {
    SCOPED_TRACE(static_cast<int>(c.platform));
    engine().app.platform = c.platform;
    in().mouseMoveEvent({50, 60});
    in().mouseButtonEvent(0, true);
    frame();
    EXPECT_TRUE(in().mouseButtonDown(0));
    EXPECT_TRUE(in().mouseButton(0));
    EXPECT_EQ(phase(0), c.finger ? "began" : "none");
    in().mouseMoveEvent({70, 55});
    frame();
    EXPECT_FALSE(in().mouseButtonDown(0));
    EXPECT_EQ(in().axis("Mouse X"), 20.0f);
    EXPECT_EQ(in().axis("Mouse Y"), -5.0f);
    EXPECT_EQ(phase(0), c.finger ? "moved" : "none");
    in().mouseButtonEvent(0, false);
    frame();
    EXPECT_TRUE(in().mouseButtonUp(0));
    EXPECT_EQ(in().axis("Mouse X"), 0.0f);
    EXPECT_EQ(phase(0), c.finger ? "ended" : "none");
    in().mouseButtonEvent(1, true);  // other buttons are never fingers
    frame();
    EXPECT_TRUE(in().mouseButtonDown(1));
    EXPECT_EQ(in().touchCount(), 0);
    in().mouseButtonEvent(1, false);
    frame();
    frame();
  }
}

// A key or pad button tapped between two frames is pressed and let go in the
// next one, so taps one frame apart are each seen in their own frame.
TEST_F(InputTest, KeyAndPadTapsBetweenFramesArePressedAndLetGoInOneFrame) {
  for (int tap = 0; tap < 3; ++tap) {
    SCOPED_TRACE(tap);
    in().keyEvent(Key::Space, true);
    in().keyEvent(Key::Space, false);
    in().padButtonEvent(0, PadButton::A, true);
    in().padButtonEvent(0, PadButton::A, false);
    frame();
    EXPECT_TRUE(in().keyDown(Key::Space));
    EXPECT_TRUE(in().keyUp(Key::Space));
    EXPECT_FALSE(in().key(Key::Space));
    EXPECT_TRUE(in().padButtonDown(PadButton::A, 0));
    EXPECT_FALSE(in().padButton(PadButton::A, 0));
    EXPECT_EQ(in().queuedEvents(), 0u) << "nothing of the tap is left for the next frame";
  }
  frame();
  EXPECT_FALSE(in().keyDown(Key::Space));
  EXPECT_FALSE(in().keyUp(Key::Space));
  EXPECT_FALSE(in().padButtonDown(PadButton::A, 0));
}

TEST_F(InputTest, AutoRepeatEditsTextButIsNoNewPress) {
  in().keyEvent(Key::Backspace, true);
  frame();
  in().keyEvent(Key::Backspace, true, true);
  in().keyEvent(Key::Backspace, true, true);
  in().textEvent("hé");
  frame();
  EXPECT_FALSE(in().keyDown(Key::Backspace));
  EXPECT_TRUE(in().key(Key::Backspace));
  EXPECT_EQ(in().editKeys(), (std::vector<Key>{Key::Backspace, Key::Backspace}));
  EXPECT_EQ(in().typedText(), "hé");
  frame();
  EXPECT_TRUE(in().typedText().empty());
}

// The pad's back key is B or Back, unless a scene makes it other buttons
// (a race, where B drifts, takes Start and Back); a load puts B back.
TEST_F(InputTest, BackKeyIsEscapePhoneBackOrThePadsBackButtons) {
  struct Case {
    const char* what;
    std::function<void(Input&, bool)> press;
    bool back, raceBack;
  };
  Case cases[] = {
      {"escape", [](Input& i, bool d) { i.keyEvent(Key::Escape, d); }, true, true},
      {"phone back", [](Input& i, bool d) { i.keyEvent(Key::Back, d); }, true, true},
      {"pad B", [](Input& i, bool d) { i.padButtonEvent(1, PadButton::B, d); }, true, false},
      {"pad Back", [](Input& i, bool d) { i.padButtonEvent(0, PadButton::Back, d); }, true, true},
      {"pad Start", [](Input& i, bool d) { i.padButtonEvent(2, PadButton::Start, d); }, false, true},
      {"pad A", [](Input& i, bool d) { i.padButtonEvent(0, PadButton::A, d); }, false, false},
      {"backspace", [](Input& i, bool d) { i.keyEvent(Key::Backspace, d); }, false, false},
  };
  for (bool race : {false, true, false}) {
    if (race) in().setPadBackButtons({PadButton::Start, PadButton::Back});
    else in().sceneUnloading();  // what a load does
    for (auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (race ? " in a race" : " in a menu"));
      c.press(in(), true);
      frame();
      EXPECT_EQ(in().backPressed(), race ? c.raceBack : c.back);
      frame();  // held, not pressed again
      EXPECT_FALSE(in().backPressed());
      c.press(in(), false);
      frame();
    }
  }
  in().padButtonEvent(1, PadButton::Start, true);
  frame();
  EXPECT_TRUE(in().padButtonDown(PadButton::Start, 1));
  EXPECT_FALSE(in().padButtonDown(PadButton::Start, 0));
  EXPECT_TRUE(in().padButtonDown(PadButton::Start));
}

TEST_F(InputTest, UnknownAxisReadsZeroAndIsReportedOnce) {
  LogCapture log;
  EXPECT_EQ(in().axis("Horizontal"), 0.0f);
  EXPECT_EQ(in().axis("Horizontal"), 0.0f);
  EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                          [](auto& l) { return l.find("Horizontal") != std::string::npos; }),
            1);
}

TEST_F(InputTest, TopLeftPixelsBecomeBottomUp) {
  engine().app.screenHeight = 720;
  EXPECT_EQ(in().fromTopLeft({10, 0}), glm::vec2(10, 720));
  EXPECT_EQ(in().fromTopLeft({10, 720}), glm::vec2(10, 0));
}

TEST_F(InputTest, ReleaseAllEndsWhatIsHeldOnTheNextFrame) {
  in().keyEvent(Key::A, true);
  in().touchEvent(4, TouchPhase::Began, {1, 1});
  frame();
  in().releaseAll();
  frame();
  EXPECT_TRUE(in().keyUp(Key::A));
  EXPECT_EQ(phase(4), "canceled");
}

// What a frame reports, in one line: the same reads on the game's Input and
// on the frame as it is.
template <class Reads>
std::string whatHappened(const Reads& r) {
  std::string s;
  if (r.backPressed()) s += "back ";
  if (r.anyKeyDown()) s += "key-down ";
  if (r.key(Key::A)) s += "key-held ";
  if (r.padButton(PadButton::B)) s += "pad ";
  if (r.touchCount() > 0 || r.touch(3)) s += "touch ";
  if (r.axis("Mouse X") != 0.0f) s += "motion ";
  if (!r.typedText().empty() || !r.editKeys().empty()) s += "typing ";
  return s;
}

TEST_F(InputTest, BlockedInputReadsAsAnEmptyFrameAndNothingReplaysAfterwards) {
  in().keyEvent(Key::A, true);  // held since before the block
  in().mouseMoveEvent({10, 10});
  frame();
  in().setBlocked(true);
  in().keyEvent(Key::Escape, true);
  in().padButtonEvent(0, PadButton::B, true);
  in().touchEvent(3, TouchPhase::Began, {40, 50});
  in().mouseMoveEvent({30, 20});
  in().textEvent("x");
  frame();
  EXPECT_EQ(whatHappened(in().unblocked()), "back key-down key-held pad touch motion typing ");
  EXPECT_EQ(whatHappened(in()), "");
  EXPECT_EQ(in().mousePosition(), glm::vec2(30, 20)) << "where the pointer is stays true";

  in().setBlocked(false);
  frame();
  EXPECT_EQ(whatHappened(in()), "key-held pad touch ");
  EXPECT_TRUE(in().key(Key::Escape));
  EXPECT_FALSE(in().keyDown(Key::Escape)) << "a press under the overlay is not pressed again";
  EXPECT_EQ(phase(3), "stationary");
}

TEST(Keys, NamesRoundTripAndLabelsReadWell) {
  for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
    Key k = static_cast<Key>(i);
    EXPECT_EQ(keyFromName(keyName(k)), k) << keyName(k);
  }
  EXPECT_EQ(keyFromName("Esc"), Key::Escape);
  EXPECT_EQ(keyFromName("SPACE"), Key::Space);
  EXPECT_EQ(keyFromName("nope"), Key::None);
  EXPECT_EQ(keyLabel(Key::Escape), "Esc");
  EXPECT_EQ(keyLabel(Key::G), "G");
  PadButton b;
  ASSERT_TRUE(padButtonFromName("DPAD_UP", b));
  EXPECT_EQ(b, PadButton::DpadUp);
  EXPECT_FALSE(padButtonFromName("trigger", b));
}

}  // namespace
}  // namespace eng
