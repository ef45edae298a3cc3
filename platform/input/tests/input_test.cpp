#include <gtest/gtest.h>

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
  in().touchEvent(2, TouchPhase::Began, {9, 9});  // waits behind finger 1's end, keeping the order
  frame();
  EXPECT_EQ(phase(1), "began");
  EXPECT_EQ(phase(2), "none");
  frame();
  EXPECT_EQ(phase(1), "ended");
  EXPECT_EQ(phase(2), "began");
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

TEST_F(InputTest, KeyPressedAndReleasedBetweenFramesIsDownOneFrameUpTheNext) {
  in().keyEvent(Key::Space, true);
  in().keyEvent(Key::Space, false);
  frame();
  EXPECT_TRUE(in().keyDown(Key::Space));
  EXPECT_TRUE(in().key(Key::Space));
  EXPECT_FALSE(in().keyUp(Key::Space));
  frame();
  EXPECT_FALSE(in().keyDown(Key::Space));
  EXPECT_FALSE(in().key(Key::Space));
  EXPECT_TRUE(in().keyUp(Key::Space));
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
