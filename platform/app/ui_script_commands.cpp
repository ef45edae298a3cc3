// The automation script's UI commands: click, type and slide. Each presses
// the control with a finger through the same input and pointer path as a
// player's, over the frames that takes, and fails with a message when no
// finger could: the control is hidden, off the screen or covered.
//
// Compiled into eng_app (the script registry lives there); the runner calls
// registerUiScriptCommands() once.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/app/script.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/input_field.h"
#include "platform/app/ui_script_commands.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui.h"

namespace eng {

namespace {

using Args = std::vector<std::string>;
constexpr int kScriptFinger = 10;  // apart from the fingers scripts move themselves

std::string pathOf(const Object& o) {
  std::string p = o.name;
  for (const Object* q = o.parent(); q; q = q->parent()) p = q->name + "/" + p;
  return p;
}

template <class T>
T& controlOf(ScriptContext& ctx, const std::string& command, const std::string& target, const char* kind) {
  Object* o = resolveObject(ctx.engine, target);
  T* c = o->get<T>();
  if (!c) throw ScriptError{command + " " + target + ": the object has no " + kind};
  if (!c->object().activeInHierarchy()) throw ScriptError{command + " " + target + ": the control is not active"};
  return *c;
}

// The point a finger would press, in top-left pixels; fails when none could.
glm::vec2 reachable(ScriptContext& ctx, const std::string& command, const std::string& target, const Selectable& s,
                    glm::vec2 local) {
  Ui& ui = Ui::of(ctx.engine);
  auto r = ui.rectOf(s.object());
  if (!r) throw ScriptError{command + " " + target + ": the control is not on an active canvas"};
  const glm::vec2 p = r->screenPoint(local), screen = ui.screenSize();
  auto at = "(" + std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + ")";
  if (p.x < 0.0f || p.y < 0.0f || p.x >= screen.x || p.y >= screen.y)
    throw ScriptError{command + " " + target + ": the point " + at + " is off the screen"};
  Ui::Hit h = ui.raycast(p);
  if (h.control != &s) {
    std::string what = h.object ? "covered by " + pathOf(*h.object) : "not a raycast target";
    throw ScriptError{command + " " + target + ": the control at " + at + " is " + what};
  }
  return p;
}

// Down in one frame, up in the next, as a quick tap.
void tap(ScriptContext& ctx, glm::vec2 p) {
  Input& in = Input::of(ctx.engine);
  if (in.fingerDownAfterQueue(kScriptFinger)) in.touchEvent(kScriptFinger, TouchPhase::Canceled, in.fromTopLeft(p));
  in.touchEvent(kScriptFinger, TouchPhase::Began, in.fromTopLeft(p));
  ctx.runFrames(1);
  in.touchEvent(kScriptFinger, TouchPhase::Ended, in.fromTopLeft(p));
  ctx.runFrames(1);
}

glm::vec2 centreOf(const Ui& ui, const Selectable& s) {
  auto r = ui.rectOf(s.object());
  return r ? (r->min + r->max) * 0.5f : glm::vec2(0.0f);
}

void clickCommand(ScriptContext& ctx, const Args& w) {
  if (w.size() != 2) throw ScriptError{"expected: click TARGET"};
  Selectable& s = controlOf<Selectable>(ctx, "click", w[1], "Button, Slider or InputField");
  tap(ctx, reachable(ctx, "click", w[1], s, centreOf(Ui::of(ctx.engine), s)));
}

void typeCommand(ScriptContext& ctx, const Args& w) {
  if (w.size() < 3) throw ScriptError{"expected: type TARGET TEXT"};
  std::string text = w[2];
  for (size_t i = 3; i < w.size(); ++i) text += " " + w[i];
  InputField& f = controlOf<InputField>(ctx, "type", w[1], "InputField");
  Ui& ui = Ui::of(ctx.engine);
  tap(ctx, reachable(ctx, "type", w[1], f, centreOf(ui, f)));
  if (ui.focused() != &f) return;  // not interactable: a finger gets no further either
  Input& in = Input::of(ctx.engine);
  // Focus selects the whole text: typing replaces it, a backspace clears it.
  if (text.empty()) {
    in.keyEvent(Key::Backspace, true);
    in.keyEvent(Key::Backspace, false);
  } else {
    in.textEvent(text);
  }
  ctx.runFrames(1);
  in.keyEvent(Key::Return, true);
  in.keyEvent(Key::Return, false);
  ctx.runFrames(1);
}

void slideCommand(ScriptContext& ctx, const Args& w) {
  if (w.size() != 3) throw ScriptError{"expected: slide TARGET VALUE"};
  char* end = nullptr;
  const float v = std::strtof(w[2].c_str(), &end);
  if (w[2].empty() || *end != '\0' || !std::isfinite(v)) throw ScriptError{"slide: \"" + w[2] + "\" is not a number"};
  Slider& s = controlOf<Slider>(ctx, "slide", w[1], "Slider");
  const float lo = std::min(s.minValue, s.maxValue), hi = std::max(s.minValue, s.maxValue);
  if (v < lo || v > hi)
    throw ScriptError{"slide " + w[1] + ": " + w[2] + " is outside " + std::to_string(lo) + ".." + std::to_string(hi)};
  auto r = Ui::of(ctx.engine).rectOf(s.object());
  if (!r) throw ScriptError{"slide " + w[1] + ": the control is not on an active canvas"};
  // A press on the track moves the handle under the finger.
  tap(ctx, reachable(ctx, "slide", w[1], s, {s.handleX(*r, v), (r->min.y + r->max.y) * 0.5f}));
}

}  // namespace

void registerUiScriptCommands() {
  ScriptRegistry::addCommand("click", clickCommand);
  ScriptRegistry::addCommand("type", typeCommand);
  ScriptRegistry::addCommand("slide", slideCommand);
}

}  // namespace eng
