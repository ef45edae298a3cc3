// The SDL adapter, fed made-up SDL events (no window needed).
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/testing.h"
#include "platform/input/input.h"

namespace eng {
namespace {

class InputSdlTest : public EngineTest {
 protected:
  InputSdlTest() {
    engine().app.screenWidth = 1000;
    engine().app.screenHeight = 500;
  }
  Input& in() { return Input::of(engine()); }
  void frame() { engine().frame(1.0f / 60.0f); }
  void key(SDL_Scancode s, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = s;
    e.key.repeat = repeat;
    handleSdlEvent(e);
  }
  void finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    handleSdlEvent(e);
  }
  void mouseButton(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    handleSdlEvent(e);
  }
};

TEST_F(InputSdlTest, KeysMapByScancode) {
  struct Case {
    SDL_Scancode sdl;
    Key key;
  };
  const Case cases[] = {{SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_AC_BACK, Key::Back},
                        {SDL_SCANCODE_A, Key::A},           {SDL_SCANCODE_Z, Key::Z},
                        {SDL_SCANCODE_0, Key::Num0},        {SDL_SCANCODE_9, Key::Num9},
                        {SDL_SCANCODE_F11, Key::F11},       {SDL_SCANCODE_KP_ENTER, Key::KeypadEnter}};
  for (const Case& c : cases) {
    SCOPED_TRACE(keyName(c.key));
    key(c.sdl, true);
    frame();
    EXPECT_TRUE(in().keyDown(c.key));
    key(c.sdl, false);
    frame();
  }
  key(SDL_SCANCODE_SPACE, true);
  frame();
  key(SDL_SCANCODE_SPACE, true, true);  // auto-repeat
  frame();
  EXPECT_FALSE(in().keyDown(Key::Space));
  EXPECT_EQ(in().editKeys(), std::vector<Key>{Key::Space});
}

TEST_F(InputSdlTest, FingersGetSmallIdsAfterTheMouseAndComeBottomUp) {
  finger(SDL_FINGERDOWN, 7777, 0.25f, 0.0f);
  finger(SDL_FINGERDOWN, 9999, 0.5f, 1.0f);
  frame();
  ASSERT_EQ(in().touchCount(), 2);
  // Finger 0 is the left mouse button on a Linux desktop.
  EXPECT_EQ(in().touches()[0].fingerId, 1);
  EXPECT_EQ(in().touches()[0].position, glm::vec2(250, 500));  // the top edge
  EXPECT_EQ(in().touches()[1].fingerId, 2);
  EXPECT_EQ(in().touches()[1].position, glm::vec2(500, 0));
  finger(SDL_FINGERUP, 7777, 0.25f, 0.0f);
  frame();
  frame();
  finger(SDL_FINGERDOWN, 5555, 0.1f, 0.1f);
  frame();
  EXPECT_NE(in().touch(1), nullptr);  // the freed id is given out again
  finger(SDL_FINGERDOWN, 1234, 0.1f, 0.1f, SDL_MOUSE_TOUCHID);  // the mouse's copy of itself
  frame();
  EXPECT_EQ(in().touchCount(), 2);
}

TEST_F(InputSdlTest, MouseButtonsMapAndTouchCopiesAreDropped) {
  mouseButton(SDL_BUTTON_RIGHT, true, 100, 100);
  frame();
  EXPECT_TRUE(in().mouseButtonDown(1));
  EXPECT_EQ(in().mousePosition(), glm::vec2(100, 400));
  mouseButton(SDL_BUTTON_MIDDLE, true, 100, 100, SDL_TOUCH_MOUSEID);
  frame();
  EXPECT_FALSE(in().mouseButtonDown(2));
  mouseButton(SDL_BUTTON_LEFT, true, 10, 20);
  frame();
  ASSERT_NE(in().touch(Input::kMouseFinger), nullptr);
  EXPECT_EQ(in().touch(Input::kMouseFinger)->position, glm::vec2(10, 480));
}

TEST_F(InputSdlTest, TheWindowLosingTheFocusOrHiddenReadsAsAwayForOneFrame) {
  // Emscripten's SDL sends the page's blur as FOCUS_LOST and a hidden page
  // (visibilitychange) as HIDDEN; a desktop's minimise is MINIMIZED.
  struct Case {
    const char* what;
    SDL_WindowEventID event;
    bool away;
  };
  const Case cases[] = {{"focus lost", SDL_WINDOWEVENT_FOCUS_LOST, true},
                        {"minimised", SDL_WINDOWEVENT_MINIMIZED, true},
                        {"hidden", SDL_WINDOWEVENT_HIDDEN, true},
                        {"focus back", SDL_WINDOWEVENT_FOCUS_GAINED, false},
                        {"shown again", SDL_WINDOWEVENT_SHOWN, false},
                        {"restored", SDL_WINDOWEVENT_RESTORED, false},
                        {"resized", SDL_WINDOWEVENT_RESIZED, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = c.event;
    handleSdlEvent(e);
    frame();
    EXPECT_EQ(in().wentAway(), c.away);
    frame();
    EXPECT_FALSE(in().wentAway()) << "only the frame after the event";
  }
}

}  // namespace
}  // namespace eng
