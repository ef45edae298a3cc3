#include "platform/input/keys.h"

#include <array>
#include <cctype>

namespace eng {

namespace {

struct KeyEntry {
  Key key;
  const char* name;   // for scripts and scene code
  const char* label;  // on a control's hint; nullptr: the name in capitals
};

// The named keys after the letters and digits, which are generated.
constexpr KeyEntry kNamed[] = {
    {Key::F1, "f1", "F1"},          {Key::F2, "f2", "F2"},          {Key::F3, "f3", "F3"},
    {Key::F4, "f4", "F4"},          {Key::F5, "f5", "F5"},          {Key::F6, "f6", "F6"},
    {Key::F7, "f7", "F7"},          {Key::F8, "f8", "F8"},          {Key::F9, "f9", "F9"},
    {Key::F10, "f10", "F10"},       {Key::F11, "f11", "F11"},       {Key::F12, "f12", "F12"},
    {Key::Escape, "escape", "Esc"}, {Key::Space, "space", "Space"}, {Key::Return, "return", "Enter"},
    {Key::KeypadEnter, "kp_enter", "Enter"}, {Key::Backspace, "backspace", "Bksp"},
    {Key::Tab, "tab", "Tab"},       {Key::Delete, "delete", "Del"}, {Key::Insert, "insert", "Ins"},
    {Key::Left, "left", "Left"},    {Key::Right, "right", "Right"}, {Key::Up, "up", "Up"},
    {Key::Down, "down", "Down"},    {Key::Home, "home", "Home"},    {Key::End, "end", "End"},
    {Key::PageUp, "pageup", "PgUp"}, {Key::PageDown, "pagedown", "PgDn"},
    {Key::LeftShift, "lshift", "Shift"}, {Key::RightShift, "rshift", "Shift"},
    {Key::LeftCtrl, "lctrl", "Ctrl"}, {Key::RightCtrl, "rctrl", "Ctrl"},
    {Key::LeftAlt, "lalt", "Alt"},  {Key::RightAlt, "ralt", "Alt"},
    {Key::Minus, "minus", "-"},     {Key::Equals, "equals", "="},   {Key::Comma, "comma", ","},
    {Key::Period, "period", "."},   {Key::Slash, "slash", "/"},     {Key::Back, "back", "Back"},
};

const KeyEntry* named(Key k) {
  for (const KeyEntry& e : kNamed)
    if (e.key == k) return &e;
  return nullptr;
}

bool isLetter(Key k) { return k >= Key::A && k <= Key::Z; }
bool isDigit(Key k) { return k >= Key::Num0 && k <= Key::Num9; }

// Letter and digit names live here so that keyName can hand out views.
const std::array<std::string, 36>& simpleNames() {
  static const std::array<std::string, 36> names = [] {
    std::array<std::string, 36> n;
    for (int i = 0; i < 26; ++i) n[i] = std::string(1, static_cast<char>('a' + i));
    for (int i = 0; i < 10; ++i) n[26 + i] = std::string(1, static_cast<char>('0' + i));
    return n;
  }();
  return names;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct PadEntry {
  PadButton button;
  const char* name;
  const char* label;
};
constexpr PadEntry kPad[] = {
    {PadButton::A, "a", "(A)"},
    {PadButton::B, "b", "(B)"},
    {PadButton::X, "x", "(X)"},
    {PadButton::Y, "y", "(Y)"},
    {PadButton::Back, "back", "Back"},
    {PadButton::Guide, "guide", "Guide"},
    {PadButton::Start, "start", "Start"},
    {PadButton::LeftStick, "leftstick", "LS"},
    {PadButton::RightStick, "rightstick", "RS"},
    {PadButton::LeftShoulder, "leftshoulder", "LB"},
    {PadButton::RightShoulder, "rightshoulder", "RB"},
    {PadButton::DpadUp, "dpad_up", "D-Up"},
    {PadButton::DpadDown, "dpad_down", "D-Down"},
    {PadButton::DpadLeft, "dpad_left", "D-Left"},
    {PadButton::DpadRight, "dpad_right", "D-Right"},
};

}  // namespace

std::string_view keyName(Key k) {
  if (isLetter(k)) return simpleNames()[static_cast<int>(k) - static_cast<int>(Key::A)];
  if (isDigit(k)) return simpleNames()[26 + static_cast<int>(k) - static_cast<int>(Key::Num0)];
  if (const KeyEntry* e = named(k)) return e->name;
  return "none";
}

Key keyFromName(std::string_view name) {
  std::string n = lower(name);
  if (n == "esc") return Key::Escape;  // the spelling people type
  if (n == "enter") return Key::Return;
  for (int i = static_cast<int>(Key::A); i < static_cast<int>(Key::Count); ++i)
    if (keyName(static_cast<Key>(i)) == n) return static_cast<Key>(i);
  return Key::None;
}

std::string keyLabel(Key k) {
  if (isLetter(k) || isDigit(k)) {
    std::string s(keyName(k));
    s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
  }
  if (const KeyEntry* e = named(k)) return e->label;
  return "";
}

std::string_view padButtonName(PadButton b) {
  for (const PadEntry& e : kPad)
    if (e.button == b) return e.name;
  return "none";
}

bool padButtonFromName(std::string_view name, PadButton& out) {
  std::string n = lower(name);
  for (const PadEntry& e : kPad)
    if (n == e.name) {
      out = e.button;
      return true;
    }
  return false;
}

std::string padButtonLabel(PadButton b) {
  for (const PadEntry& e : kPad)
    if (e.button == b) return e.label;
  return "";
}

}  // namespace eng
