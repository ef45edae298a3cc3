#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/testing.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "scripts/ui/key_hints.h"

namespace {

class Hints : public eng::EngineTest {
 protected:
  void build(eng::PlatformKind platform) {
    engine().app.platform = platform;
    eng::Object& canvas = engine().createObject("Canvas");
    button = &canvas.createChild("GearUp")->add<eng::Button>();
    button->key = eng::Key::Space;
    escLabel = canvas.createChild("PauseKey");
    canvas.add<KeyHints>().keyLabels.emplace_back(escLabel);
    frames(1);
  }
  eng::Input& input() { return eng::Input::of(engine()); }
  eng::Button* button = nullptr;
  eng::Object* escLabel = nullptr;
};

TEST_F(Hints, ShownOnADesktopHiddenByAFingerBackWithAKey) {
  build(eng::PlatformKind::LinuxDesktop);
  EXPECT_TRUE(button->showHint);
  input().touchEvent(3, eng::TouchPhase::Began, {100, 100});
  frames(1);
  EXPECT_FALSE(button->showHint) << "a touch player has no keys to learn";
  EXPECT_FALSE(escLabel->activeSelf());
  input().touchEvent(3, eng::TouchPhase::Ended, {100, 100});
  input().keyEvent(eng::Key::Space, true);
  frames(1);
  input().keyEvent(eng::Key::Space, false);
  frames(1);
  EXPECT_TRUE(button->showHint);
  EXPECT_TRUE(escLabel->activeSelf());
}

// The desktop reports a click as finger 0 as well: once for the player.
TEST_F(Hints, AClickHidesThemUntilAKey) {
  build(eng::PlatformKind::LinuxDesktop);
  input().mouseMoveEvent({50, 50});
  frames(1);
  EXPECT_TRUE(button->showHint) << "a mouse that only moves";
  input().mouseButtonEvent(0, true);
  input().touchEvent(eng::Input::kMouseFinger, eng::TouchPhase::Began, {50, 50});
  frames(1);
  EXPECT_FALSE(button->showHint);
  EXPECT_FALSE(escLabel->activeSelf());
  input().mouseButtonEvent(0, false);
  input().touchEvent(eng::Input::kMouseFinger, eng::TouchPhase::Ended, {50, 50});
  input().keyEvent(eng::Key::Return, true);
  frames(1);
  EXPECT_TRUE(button->showHint);
  EXPECT_TRUE(escLabel->activeSelf());
}

TEST_F(Hints, HiddenFromTheStartOnAPhone) {
  build(eng::PlatformKind::Android);
  EXPECT_FALSE(button->showHint);
  EXPECT_FALSE(escLabel->activeSelf());
}

// The choice outlives a screen: the next canvas (a new scene's) starts with
// the hints as the player's last press left them.
TEST_F(Hints, AFingerInOneScreenHidesThemInTheNext) {
  struct Case {
    eng::PlatformKind platform;
    bool touchScreen;
    const char* presses;  // t: a finger, k: a key, p: a pad button, s: a soft keyboard's key, m: a mouse click, v: the mouse moved
    bool shownAfter;
  };
  const Case cases[] = {
      {eng::PlatformKind::LinuxDesktop, false, "", true},
      {eng::PlatformKind::LinuxDesktop, false, "t", false},
      {eng::PlatformKind::LinuxDesktop, false, "tk", true},
      {eng::PlatformKind::LinuxDesktop, false, "tp", true},
      {eng::PlatformKind::LinuxDesktop, false, "ts", false},  // typing a name on the phone
      {eng::PlatformKind::LinuxDesktop, true, "", false},   // a phone's browser
      {eng::PlatformKind::LinuxDesktop, true, "k", true},   // ...with a keyboard plugged in
      {eng::PlatformKind::Android, false, "kt", false},
      {eng::PlatformKind::LinuxDesktop, false, "m", false},   // a player who only clicks
      {eng::PlatformKind::LinuxDesktop, false, "mk", true},   // ...until a key
      {eng::PlatformKind::LinuxDesktop, false, "km", false},
      {eng::PlatformKind::LinuxDesktop, false, "mp", true},
      {eng::PlatformKind::LinuxDesktop, false, "v", true},    // moving it is not playing by it
      {eng::PlatformKind::LinuxDesktop, false, "kv", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("presses \"") + c.presses + "\" touch screen " + (c.touchScreen ? "yes" : "no"));
    engine_.reset();
    engine_ = std::make_unique<eng::Engine>();
    engine().app.touchScreen = c.touchScreen;
    build(c.platform);
    for (const char* p = c.presses; *p; ++p) {
      if (*p == 't') input().touchEvent(2, eng::TouchPhase::Began, {10, 10});
      if (*p == 'k') input().keyEvent(eng::Key::A, true);
      if (*p == 'p') input().padButtonEvent(0, eng::PadButton::A, true);
      if (*p == 's') input().softKeyPress(eng::Key::Backspace);
      if (*p == 'm') {
        input().mouseButtonEvent(0, true);
        input().mouseButtonEvent(0, false);
      }
      if (*p == 'v') input().mouseMoveEvent({40, 40});
      frames(1);
    }
    // The next screen's canvas.
    eng::Object& next = engine().createObject("NextCanvas");
    eng::Button& b = next.createChild("Play")->add<eng::Button>();
    b.key = eng::Key::Return;
    next.add<KeyHints>();
    frames(1);
    EXPECT_EQ(b.showHint, c.shownAfter);
    EXPECT_EQ(input().touchPlayer(), !c.shownAfter);
  }
}

}  // namespace
