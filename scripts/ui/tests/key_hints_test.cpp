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

TEST_F(Hints, TheMouseAsFingerZeroLeavesThemShown) {
  build(eng::PlatformKind::LinuxDesktop);
  input().mouseButtonEvent(0, true);
  input().touchEvent(eng::Input::kMouseFinger, eng::TouchPhase::Began, {50, 50});
  frames(1);
  EXPECT_TRUE(button->showHint);
}

TEST_F(Hints, HiddenFromTheStartOnAPhone) {
  build(eng::PlatformKind::Android);
  EXPECT_FALSE(button->showHint);
  EXPECT_FALSE(escLabel->activeSelf());
}

}  // namespace
