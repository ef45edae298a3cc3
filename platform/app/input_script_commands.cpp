// The automation script's raw input: touch, mouse, key and pad. They queue events
// on the same input state the SDL adapter feeds, so the game sees them on
// the next frame the script runs. Positions are pixels from the top-left.
//
// Compiled into eng_app (the script registry lives there); the runner calls
// registerInputScriptCommands() once.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/app/script.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace eng {

namespace {

using Args = std::vector<std::string>;

float number(const std::string& s, const char* what) {
  char* end = nullptr;
  float v = std::strtof(s.c_str(), &end);
  if (s.empty() || *end != '\0') throw ScriptError{std::string(what) + ": \"" + s + "\" is not a number"};
  return v;
}

int integer(const std::string& s, const char* what) {
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0') throw ScriptError{std::string(what) + ": \"" + s + "\" is not a whole number"};
  return static_cast<int>(v);
}

void touchCommand(ScriptContext& ctx, const Args& words) {
  const Args a(words.begin() + 1, words.end());
  const char* usage = "touch begin|move|stationary|end|cancel ID X Y";
  if (a.size() != 4) throw ScriptError{std::string("expected: ") + usage};
  TouchPhase phase;
  if (a[0] == "begin") phase = TouchPhase::Began;
  else if (a[0] == "move") phase = TouchPhase::Moved;
  else if (a[0] == "stationary") phase = TouchPhase::Stationary;
  else if (a[0] == "end") phase = TouchPhase::Ended;
  else if (a[0] == "cancel") phase = TouchPhase::Canceled;
  else throw ScriptError{"touch: unknown phase \"" + a[0] + "\"; expected: " + usage};
  int id = integer(a[1], "touch ID");
  glm::vec2 p{number(a[2], "touch X"), number(a[3], "touch Y")};
  Input& in = Input::of(ctx.engine);
  bool down = in.fingerDownAfterQueue(id);
  if (phase == TouchPhase::Began && down) throw ScriptError{"touch begin: finger " + a[1] + " is already down"};
  if (phase != TouchPhase::Began && !down) throw ScriptError{"touch " + a[0] + ": finger " + a[1] + " is not down"};
  in.touchEvent(id, phase, in.fromTopLeft(p));
}

int mouseButton(const std::string& s) {
  if (s == "0" || s == "left") return 0;
  if (s == "1" || s == "right") return 1;
  if (s == "2" || s == "middle") return 2;
  throw ScriptError{"mouse: unknown button \"" + s + "\"; expected 0 (left), 1 (right) or 2 (middle)"};
}

void mouseCommand(ScriptContext& ctx, const Args& words) {
  const Args a(words.begin() + 1, words.end());
  Input& in = Input::of(ctx.engine);
  if (a.size() == 2 && (a[0] == "down" || a[0] == "up")) {
    in.mouseButtonEvent(mouseButton(a[1]), a[0] == "down");
    return;
  }
  if (a.size() == 3 && a[0] == "move") {
    in.mouseMoveEvent(in.fromTopLeft({number(a[1], "mouse move X"), number(a[2], "mouse move Y")}));
    return;
  }
  throw ScriptError{"expected: mouse down|up B, or mouse move X Y"};
}

void keyCommand(ScriptContext& ctx, const Args& words) {
  const Args a(words.begin() + 1, words.end());
  if (a.size() != 1) throw ScriptError{"expected: key NAME (escape, space, return, a, f11, ...)"};
  Key k = keyFromName(a[0]);
  if (k == Key::None) throw ScriptError{"key: unknown key \"" + a[0] + "\""};
  Input& in = Input::of(ctx.engine);
  // Down, then up: the up waits for the frame after the press by itself.
  in.keyEvent(k, true);
  in.keyEvent(k, false);
}

// One press of a gamepad button, down then up, on pad N (1 to 4, default 1),
// through the same queue as the SDL adapter's pad events.
void padCommand(ScriptContext& ctx, const Args& words) {
  const Args a(words.begin() + 1, words.end());
  const char* usage = "pad BUTTON [N] (a, b, x, y, start, back, dpad_up, dpad_down, dpad_left, dpad_right, ...)";
  if (a.empty() || a.size() > 2) throw ScriptError{std::string("expected: ") + usage};
  PadButton b;
  if (!padButtonFromName(a[0], b)) throw ScriptError{"pad: unknown button \"" + a[0] + "\"; expected: " + usage};
  int pad = 1;
  if (a.size() == 2) {
    char* end = nullptr;
    long n = std::strtol(a[1].c_str(), &end, 10);
    if (a[1].empty() || *end != '\0' || n < 1 || n > Input::kMaxPads)
      throw ScriptError{"pad: \"" + a[1] + "\" is not a pad number (1 to " + std::to_string(Input::kMaxPads) + ")"};
    pad = static_cast<int>(n);
  }
  Input& in = Input::of(ctx.engine);
  in.padButtonEvent(pad - 1, b, true);
  in.padButtonEvent(pad - 1, b, false);
}

// The window losing the focus (or being minimised), as the SDL adapter
// reports it.
void focusCommand(ScriptContext& ctx, const Args& words) {
  if (words.size() != 2 || words[1] != "lost") throw ScriptError{"expected: focus lost"};
  Input::of(ctx.engine).awayEvent();
}

}  // namespace

void registerInputScriptCommands() {
  ScriptRegistry::addCommand("focus", focusCommand);
  ScriptRegistry::addCommand("pad", padCommand);
  ScriptRegistry::addCommand("touch", touchCommand);
  ScriptRegistry::addCommand("mouse", mouseCommand);
  ScriptRegistry::addCommand("key", keyCommand);
}

}  // namespace eng
