#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/core/describe.h"
#include "platform/core/log.h"
#include "platform/ui/tests/ui_fixture.h"

namespace eng::testing {
namespace {

// A behaviour whose operations controls can be bound to by name.
class Menu : public Behaviour {
  ENG_BEHAVIOUR(Menu)
 public:
  int played = 0;
  void play() { ++played; }
  void describe(Describer& d) override { d.op("play", &Menu::play); }
};

TEST_F(UiTest, ButtonCallsTheOperationItIsBoundTo) {
  Menu& menu = engine().createObject("Menu").add<Menu>();
  Button& b = ui::button(*canvasObject, "Play", ui::Center, {0, 0}, {300, 150}, "Play");
  b.bind(menu, "play");
  EXPECT_EQ(std::get<std::string>(findField(b, "onClick")->get()), "Menu.play");
  tap(centre(b));
  EXPECT_EQ(menu.played, 1);
  // A binding to an operation the class does not have fails the test that
  // makes it, at the binding.
  EXPECT_NONFATAL_FAILURE(b.bind(menu, "nosuchop"), "control bound to an unknown operation Menu.nosuchop");
  engine().destroy(menu.object());
  frame();
  tap(centre(b));  // the bound behaviour is gone: nothing happens
}

class FieldTest : public UiTest {
 protected:
  FieldTest() : field(ui::inputField(*canvasObject, "Name", ui::Center, {0, 0}, {600, 100}, 6)) {
    field.onEndEdit.add([this](const std::string& s) { ended.push_back(s); });
  }
  ~FieldTest() override { engine_.reset(); }  // the listener writes into `ended`
  void typeText(const std::string& s) {
    input().textEvent(s);
    frame();
  }
  void press(Key k) {
    input().keyEvent(k, true);
    input().keyEvent(k, false);
    frame();
    frame();
  }
  InputField& field;
  std::vector<std::string> ended;
};

TEST_F(FieldTest, TypingStopsAtTheCharacterLimitAndEnterEndsTheEdit) {
  tap(centre(field));
  ASSERT_EQ(uiOf().focused(), &field);
  EXPECT_TRUE(input().textInputActive());
  typeText("Sébastien");
  EXPECT_EQ(field.text(), "Sébast");  // six characters, seven bytes
  press(Key::Backspace);
  EXPECT_EQ(field.text(), "Sébas");
  press(Key::Return);
  EXPECT_EQ(ended, (std::vector<std::string>{"Sébas"}));
  EXPECT_EQ(uiOf().focused(), nullptr);
  EXPECT_FALSE(input().textInputActive());
}

TEST_F(FieldTest, FocusSelectsAllSoTypingReplacesTheText) {
  field.setText("plyr1");
  tap(centre(field));
  typeText("Ann");
  EXPECT_EQ(field.text(), "Ann");
  press(Key::Left);
  typeText("i");
  EXPECT_EQ(field.text(), "Anin");
}

TEST_F(FieldTest, SetTextCutsToTheLimitButALowerLimitLeavesTheTextAlone) {
  field.setText("abcdefghij");
  EXPECT_EQ(field.text(), "abcdef");
  field.characterLimit = 3;  // typing is held to it, the text stays
  EXPECT_EQ(field.text(), "abcdef");
  field.characterLimit = 0;
  field.setText("abcdefghij");
  EXPECT_EQ(field.text(), "abcdefghij");
}

// Stored names of any kind come back into the field: held to the limit (six
// here) on character boundaries, on one line, with bad bytes shown as U+FFFD.
TEST_F(FieldTest, SetTextKeepsOneLineOfWholeCharacters) {
  const struct {
    std::string in, shown;
  } cases[] = {
      {"\xF0\x9F\x8F\x81\xF0\x9F\x9A\x97\xF0\x9F\x9A\x99\xF0\x9F\x9A\x95\xF0\x9F\x9A\x93\xF0\x9F\x9A\x91\xF0\x9F\x9A\x92",
       "\xF0\x9F\x8F\x81\xF0\x9F\x9A\x97\xF0\x9F\x9A\x99\xF0\x9F\x9A\x95\xF0\x9F\x9A\x93\xF0\x9F\x9A\x91"},  // seven emoji, four bytes each
      {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2"},  // right-to-left
      {"a\nb\tc\x01" "d\x7f" "efgh", "abcdef"},   // line break, tab, control codes dropped
      {"\xFF\xFEok", "\xEF\xBF\xBD\xEF\xBF\xBDok"},     // not UTF-8
      {"ab\xE2\x82", "ab\xEF\xBF\xBD\xEF\xBF\xBD"},     // a character cut off at the end
      {std::string(10000, 'x'), "xxxxxx"},
  };
  for (const auto& c : cases) {
    field.setText(c.in);
    EXPECT_EQ(field.text(), c.shown) << c.in.substr(0, 40);
  }
}

TEST_F(FieldTest, PressingElsewhereEndsTheEditAndTheKeysGoToTheFieldMeanwhile) {
  int clicks = 0;
  Button& other = counted("Other", {0, -300}, {300, 150}, clicks);
  other.key = Key::A;
  tap(centre(field));
  typeText("a");
  input().keyEvent(Key::A, true);
  input().keyEvent(Key::A, false);
  frame();
  frame();
  EXPECT_EQ(clicks, 0);  // the field had the keys
  tap(centre(other));
  EXPECT_EQ(ended, (std::vector<std::string>{"a"}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(FieldTest, HidingTheFieldStopsTheEditQuietly) {
  tap(centre(field));
  typeText("zed");
  field.object().setActive(false);
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(uiOf().focused(), nullptr);
  EXPECT_FALSE(input().textInputActive());
  EXPECT_EQ(field.text(), "zed");
}

class SliderTest : public UiTest {
 protected:
  SliderTest() : slider(ui::slider(*canvasObject, "Sound", ui::Center, {0, 0}, {900, 90})) {
    slider.onValueChanged.add([this](float v) { values.push_back(v); });
  }
  // The screen point of a value along the track.
  glm::vec2 at(float v) {
    UiRect r = *uiOf().rectOf(slider.object());
    return r.screenPoint({slider.handleX(r, v), 0.0f});
  }
  Slider& slider;
  std::vector<float> values;
};

TEST_F(SliderTest, PressMovesTheValueToTheFingerAndDraggingFollowsIt) {
  touch(1, TouchPhase::Began, at(0.35f));
  frame();
  touch(1, TouchPhase::Moved, at(0.8f));
  frame();
  touch(1, TouchPhase::Moved, at(2.0f) + glm::vec2(400, 0));  // past the end
  frame();
  touch(1, TouchPhase::Ended, at(1.0f));
  frame();
  EXPECT_EQ(values, (std::vector<float>{0.35f, 0.8f, 1.0f}));
  EXPECT_EQ(slider.value(), 1.0f);
}

TEST_F(SliderTest, SetValueClampsAndFiresOnlyOnAChange) {
  slider.setValue(0.5f);
  slider.setValue(0.5f);
  slider.setValue(-3.0f);
  slider.setValueWithoutNotify(0.25f);
  EXPECT_EQ(values, (std::vector<float>{0.5f, 0.0f}));
  EXPECT_EQ(slider.value(), 0.25f);
  ASSERT_TRUE(findField(slider, "value")->set(Value{0.75f}));  // the script's way fires too
  EXPECT_EQ(values.back(), 0.75f);
}

TEST_F(SliderTest, NonInteractableSliderDoesNotMove) {
  slider.interactable = false;
  tap(at(0.6f));
  EXPECT_TRUE(values.empty());
}

}  // namespace
}  // namespace eng::testing
