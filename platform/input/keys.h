#pragma once
// Keys and gamepad buttons by the engine's own codes, so that the input state,
// the automation script and the controls' key hints need no SDL. The SDL
// adapter (input_sdl.cpp) maps the platform's codes onto these.
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

enum class Key : uint8_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Escape, Space, Return, KeypadEnter, Backspace, Tab, Delete, Insert,
  Left, Right, Up, Down, Home, End, PageUp, PageDown,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  Minus, Equals, Comma, Period, Slash,
  Back,  // a phone's back key
  Count
};

enum class PadButton : uint8_t {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight,
  Count
};

// Script and scene names: "escape", "space", "a", "f11", "left", "kp_enter".
std::string_view keyName(Key k);
Key keyFromName(std::string_view name);  // Key::None when unknown (any case)
// What a control's hint shows: "Esc", "Space", "A", "F11", "Enter".
std::string keyLabel(Key k);

// "a", "b", "start", "dpad_up", ...
std::string_view padButtonName(PadButton b);
bool padButtonFromName(std::string_view name, PadButton& out);
// What a control's hint shows for a pad button: "(A)", "Start", "D-Up".
std::string padButtonLabel(PadButton b);

}  // namespace eng
