// The SDL side of input: SDL's events become the engine's queued events.
// Only this file knows SDL's types.
#include "platform/sdl/sdl_library.h"

#include <map>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

namespace eng {

namespace {

Key keyFromScancode(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Num1) + (s - SDL_SCANCODE_1));
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
  switch (s) {
    case SDL_SCANCODE_0: return Key::Num0;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_AC_BACK: return Key::Back;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN: return Key::Return;
    case SDL_SCANCODE_KP_ENTER: return Key::KeypadEnter;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_INSERT: return Key::Insert;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    case SDL_SCANCODE_MINUS: return Key::Minus;
    case SDL_SCANCODE_EQUALS: return Key::Equals;
    case SDL_SCANCODE_COMMA: return Key::Comma;
    case SDL_SCANCODE_PERIOD: return Key::Period;
    case SDL_SCANCODE_SLASH: return Key::Slash;
    default: return Key::None;
  }
}

bool padFromSdl(Uint8 b, PadButton& out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
    case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
    case SDL_CONTROLLER_BUTTON_X: out = PadButton::X; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = PadButton::Y; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_GUIDE: out = PadButton::Guide; return true;
    case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = PadButton::LeftStick; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = PadButton::RightStick; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DpadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DpadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DpadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DpadRight; return true;
    default: return false;
  }
}

// SDL numbers its buttons 1 left, 2 middle, 3 right; the game 0 left, 1 right, 2 middle.
int mouseButtonFromSdl(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    case SDL_BUTTON_X2: return 4;
    default: return -1;
  }
}

void sdlTextInput(bool on) {
  if (on) sdl().StartTextInput();
  else sdl().StopTextInput();
}

// Per process: the platform's finger ids and open pads.
struct SdlInputState {
  std::map<SDL_FingerID, int> fingers;       // SDL's id -> the game's small finger id
  std::map<SDL_JoystickID, int> padSlots;    // instance id -> pad index
  SDL_GameController* pads[Input::kMaxPads] = {};
  bool started = false;
};

SdlInputState& state() {
  static SdlInputState s;
  return s;
}

// Fingers get the smallest free id, as phones number them; finger 0 stays
// with the left mouse button where the mouse counts as a finger.
int fingerFor(SDL_FingerID id, bool reserveZero, bool create) {
  auto& f = state().fingers;
  if (auto it = f.find(id); it != f.end()) return it->second;
  if (!create) return -1;
  for (int n = reserveZero ? 1 : 0;; ++n) {
    bool used = false;
    for (auto& [k, v] : f) used = used || v == n;
    if (!used) return f[id] = n;
  }
}

// Window coordinates to the screen's pixels (a high-density display has more
// pixels than window coordinates), then to bottom-up.
glm::vec2 windowToScreen(const Engine& engine, Uint32 windowId, int x, int y) {
  float sx = 1.0f, sy = 1.0f;
  if (SDL_Window* w = sdl().GetWindowFromID(windowId)) {
    int ww = 0, wh = 0;
    sdl().GetWindowSize(w, &ww, &wh);
    if (ww > 0 && wh > 0) {
      sx = static_cast<float>(engine.app.screenWidth) / static_cast<float>(ww);
      sy = static_cast<float>(engine.app.screenHeight) / static_cast<float>(wh);
    }
  }
  return {static_cast<float>(x) * sx, static_cast<float>(engine.app.screenHeight) - static_cast<float>(y) * sy};
}

void openPad(int deviceIndex) {
  if (!sdl().IsGameController(deviceIndex)) return;
  auto& s = state();
  for (int slot = 0; slot < Input::kMaxPads; ++slot) {
    if (s.pads[slot]) continue;
    SDL_GameController* pad = sdl().GameControllerOpen(deviceIndex);
    if (!pad) {
      Log::warning(std::string("gamepad could not be opened: ") + sdl().GetError());
      return;
    }
    SDL_JoystickID id = sdl().JoystickInstanceID(sdl().GameControllerGetJoystick(pad));
    if (s.padSlots.count(id)) {  // already open (SDL reports pads present at start twice)
      sdl().GameControllerClose(pad);
      return;
    }
    s.pads[slot] = pad;
    s.padSlots[id] = slot;
    Log::info(std::string("gamepad ") + std::to_string(slot + 1) + ": " + sdl().GameControllerName(pad));
    return;
  }
}

void closePad(SDL_JoystickID id) {
  auto& s = state();
  auto it = s.padSlots.find(id);
  if (it == s.padSlots.end()) return;
  sdl().GameControllerClose(s.pads[it->second]);
  s.pads[it->second] = nullptr;
  s.padSlots.erase(it);
}

void start() {
  auto& s = state();
  if (s.started) return;
  s.started = true;
  Input::setTextInputHook(&sdlTextInput);
  // Pads present at start arrive as device-added events once this is up.
  if (!sdl().WasInit(SDL_INIT_GAMECONTROLLER) && sdl().InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::warning(std::string("no gamepad support: ") + sdl().GetError());
}

}  // namespace

void handleSdlEvent(const SDL_Event& e) {
  if (!Engine::exists()) return;
  start();
  Engine& engine = Engine::current();
  Input& in = Input::of(engine);
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      in.keyEvent(keyFromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN, e.key.repeat != 0);
      break;
    case SDL_TEXTINPUT: in.textEvent(e.text.text); break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // a finger's copy; the finger itself comes too
      in.mouseMoveEvent(windowToScreen(engine, e.motion.windowID, e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      int b = mouseButtonFromSdl(e.button.button);
      if (b < 0) break;
      in.mouseMoveEvent(windowToScreen(engine, e.button.windowID, e.button.x, e.button.y));
      in.mouseButtonEvent(b, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse's copy
      bool down = e.type == SDL_FINGERDOWN;
      int id = fingerFor(e.tfinger.fingerId, in.mouseAsTouch(), down);
      if (id < 0) break;
      // Finger positions come normalised over the window.
      glm::vec2 p{e.tfinger.x * static_cast<float>(engine.app.screenWidth),
                  (1.0f - e.tfinger.y) * static_cast<float>(engine.app.screenHeight)};
      TouchPhase phase = down ? TouchPhase::Began : e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
      in.touchEvent(id, phase, p);
      if (e.type == SDL_FINGERUP) state().fingers.erase(e.tfinger.fingerId);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED: openPad(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto& slots = state().padSlots;
      if (auto it = slots.find(e.cdevice.which); it != slots.end())
        for (size_t b = 0; b < static_cast<size_t>(PadButton::Count); ++b)
          in.padButtonEvent(it->second, static_cast<PadButton>(b), false);
      closePad(e.cdevice.which);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto& slots = state().padSlots;
      auto it = slots.find(e.cbutton.which);
      PadButton b;
      if (it != slots.end() && padFromSdl(e.cbutton.button, b))
        in.padButtonEvent(it->second, b, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        in.releaseAll();
        state().fingers.clear();
      }
      // Emscripten's SDL sends the page's blur as FOCUS_LOST and its
      // visibilitychange to hidden as HIDDEN: the browser's tab switch, too.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
          e.window.event == SDL_WINDOWEVENT_HIDDEN)
        in.awayEvent();
      break;
    default: break;
  }
}

}  // namespace eng
