// The automation script's input and UI commands, run through the script
// runner against a small screen.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/app/script.h"
#include "platform/core/describe.h"
#include "platform/app/input_script_commands.h"
#include "platform/app/ui_script_commands.h"
#include "platform/ui/tests/ui_fixture.h"

namespace eng::testing {
namespace {

class Menu : public Behaviour {
  ENG_BEHAVIOUR(Menu)
 public:
  int played = 0;
  void play() { ++played; }
  void describe(Describer& d) override {
    d.field("played", played);
    d.op("play", &Menu::play);
  }
};

class ScriptCommands : public UiTest {
 protected:
  ScriptCommands() {
    registerInputScriptCommands();
    registerUiScriptCommands();
    menu = &engine().createObject("Menu").add<Menu>();
    ui::button(*canvasObject, "Play", ui::Center, {0, 200}, {300, 120}, "Play").bind(*menu, "play");
    ui::inputField(*canvasObject, "Name", ui::Center, {0, 0}, {600, 100}, 8);
    ui::slider(*canvasObject, "Sound", ui::Center, {0, -200}, {900, 80});
  }
  // Runs a script; returns its exit status, the error line in err.
  int run(const std::string& text) {
    std::ostringstream out;
    std::ostringstream e;
    int status = runScript(engine(), text, "t", out, e, 1.0f / 60.0f);
    err = e.str();
    return status;
  }
  Menu* menu = nullptr;
  std::string err;
};

TEST_F(ScriptCommands, ClickTypeAndSlideGoThroughThePointerPath) {
  EXPECT_EQ(run("click path:Canvas/Play\n"
                "expect Menu.played == 1\n"
                "type path:Canvas/Name \"Ann Lee is long\"\n"
                "expect path:Canvas/Name.text == \"Ann Lee \"\n"
                "slide path:Canvas/Sound 0.35\n"
                "expect path:Canvas/Sound.value == 0.35\n"),
            0)
      << err;
  auto* field = canvasObject->find("Name")->get<InputField>();
  EXPECT_FALSE(field->isFocused());  // the edit ended
  EXPECT_EQ(run("type path:Canvas/Name \"\"\nexpect path:Canvas/Name.text == \"\"\n"), 0) << err;
}

TEST_F(ScriptCommands, ClickFailsWhereNoFingerCouldPress) {
  struct Case {
    const char* what;
    std::function<void()> setup;
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"covered", [&] { ui::panel(*canvasObject, "Dialog").add<Image>(); }, "click path:Canvas/Play",
       "covered by Canvas/Dialog"},
      {"hidden", [&] { canvasObject->find("Play")->setActive(false); }, "click path:Canvas/Play", "not active"},
      {"off screen", [&] { canvasObject->find("Play")->transform.setLocalPosition({3000, 0, 0}); },
       "click path:Canvas/Play", "off the screen"},
      {"no control", [] {}, "click path:Canvas", "no Button, Slider or InputField"},
      {"slider range", [] {}, "slide path:Canvas/Sound 1.5", "outside"},
      {"slider to no number", [] {}, "slide path:Canvas/Sound nan", "\"nan\" is not a number"},
      {"slider to infinity", [] {}, "slide path:Canvas/Sound -inf", "\"-inf\" is not a number"},
      {"finger not down", [] {}, "touch end 3 10 10", "finger 3 is not down"},
      {"unknown key", [] {}, "key warp", "unknown key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.setup();
    EXPECT_EQ(run(c.script), 2);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_EQ(menu->played, 0);
    Object* play = canvasObject->find("Play");
    play->setActive(true);
    play->transform.setLocalPosition({0, 200, 0});
    if (Object* d = canvasObject->find("Dialog")) engine().destroy(*d);
    engine().frame(1.0f / 60.0f);
  }
}

TEST_F(ScriptCommands, RawTouchMouseAndKeyFeedTheInputState) {
  EXPECT_EQ(run("touch begin 2 100 50\nframes 1\n"), 0) << err;
  const Touch* t = input().touch(2);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->phase, TouchPhase::Began);
  EXPECT_EQ(t->position, glm::vec2(100, 670));  // bottom-up on a 720-pixel screen
  EXPECT_EQ(run("touch move 2 120 50\nframes 1\n"), 0) << err;
  EXPECT_EQ(input().touch(2)->phase, TouchPhase::Moved);
  EXPECT_EQ(run("touch end 2 120 50\nframes 1\n"), 0) << err;
  EXPECT_EQ(input().touch(2)->phase, TouchPhase::Ended);
  // The left mouse button is finger 0 here: it clicks like one.
  const glm::vec2 play = centre(*canvasObject->find("Play")->get<Button>());
  const std::string at = std::to_string(play.x) + " " + std::to_string(play.y);
  EXPECT_EQ(run("mouse move " + at + "\nmouse down 0\nframes 1\nmouse up left\nframes 1\n"), 0) << err;
  EXPECT_EQ(menu->played, 1);
  EXPECT_EQ(run("key escape\nframes 1\n"), 0) << err;
  EXPECT_TRUE(input().backPressed());
}

// One press of a pad button on pad N (default 1), seen as a press once, and
// a control carrying that button answers it like its key.
TEST_F(ScriptCommands, PadPressesOneButtonOnOnePadAndPressesItsControl) {
  struct Case {
    const char* command;
    PadButton button;
    int pad;  // the input's index: pad N is N - 1
  };
  const Case cases[] = {
      {"pad a", PadButton::A, 0},           {"pad B 2", PadButton::B, 1},
      {"pad start 4", PadButton::Start, 3}, {"pad back", PadButton::Back, 0},
      {"pad dpad_up", PadButton::DpadUp, 0}, {"pad dpad_left 3", PadButton::DpadLeft, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ASSERT_EQ(run(std::string(c.command) + "\nframes 1\n"), 0) << err;
    EXPECT_TRUE(input().padButtonDown(c.button, c.pad));
    for (int other = 0; other < Input::kMaxPads; ++other)
      if (other != c.pad) EXPECT_FALSE(input().padButtonDown(c.button, other));
    ASSERT_EQ(run("frames 1\n"), 0);
    EXPECT_FALSE(input().padButton(c.button, c.pad)) << "released the frame after";
  }
  Button& play = *canvasObject->find("Play")->get<Button>();
  play.padButton = PadButton::Y;
  EXPECT_EQ(run("pad x\nframes 2\n"), 0) << err;
  EXPECT_EQ(menu->played, 0) << "another button";
  EXPECT_EQ(run("pad y 2\nframes 2\n"), 0) << err;
  EXPECT_EQ(menu->played, 1);
  play.pad = 0;  // answers the first pad only
  EXPECT_EQ(run("pad y 2\nframes 2\npad y\nframes 2\n"), 0) << err;
  EXPECT_EQ(menu->played, 2);

  struct Bad {
    const char* command;
    const char* message;
  };
  const Bad bad[] = {
      {"pad", "expected: pad BUTTON [N]"},
      {"pad a 1 2", "expected: pad BUTTON [N]"},
      {"pad z", "pad: unknown button \"z\""},
      {"pad a 0", "pad: \"0\" is not a pad number (1 to 4)"},
      {"pad a 5", "is not a pad number"},
      {"pad a one", "is not a pad number"},
  };
  for (const Bad& b : bad) {
    EXPECT_EQ(run(b.command), 2) << b.command;
    EXPECT_NE(err.find(b.message), std::string::npos) << b.command << ": " << err;
  }
}

}  // namespace
}  // namespace eng::testing
