#pragma once
// What the controls (Button, Slider, InputField) share: the interactable
// flag, being pressed by fingers, the mouse or a key, and the key and gamepad
// button that press the control, shown as a small hint in its corner.
//
// A key presses a control only where a finger could: at the control's centre
// nothing else may be on top. So a menu's keys rest while a dialog covers it,
// and a text field being typed in takes the keys for itself.
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/input/keys.h"

#include <vector>
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace eng {

class Describer;

// One pointer's press, drag or release over a control.
struct PointerEvent {
  int pointerId = 0;
  glm::vec2 screen{0.0f};  // pixels, origin top-left
  glm::vec2 local{0.0f};   // in the control's own units
  UiRect rect;
};

class Selectable : public Graphic {
 public:
  static constexpr float kPressDepth = 8.0f;  // reference pixels a pressed control sinks

  bool interactable = true;
  Key key = Key::None;
  std::vector<Key> altKeys;  // more keys that press it too (Up beside Space)
  std::optional<PadButton> padButton;
  int pad = -1;  // which gamepad answers; -1 any
  bool showHint = true;

  bool isInteractable() const { return interactable && isActiveAndEnabled(); }
  // Held by a finger, the mouse or its key.
  bool isPressed() const { return pointersDown_ > 0 || keyHeld_; }
  // "Space", "(A)", "Space / Up  (A)"; empty without a key or pad button.
  std::string hintText() const;
  bool hasKey() const { return key != Key::None || !altKeys.empty(); }
  // Whether one of its keys passes the test (held, went down).
  template <class Test>
  bool anyKey(Test&& test) const {
    if (key != Key::None && test(key)) return true;
    for (Key k : altKeys)
      if (test(k)) return true;
    return false;
  }

  // The pointer path, called by the UI for the pointer that pressed this
  // control (interactable at the moment of the press).
  virtual void pointerDown(const PointerEvent&) {}
  virtual void pointerDrag(const PointerEvent&) {}
  // Released over this control, which is still interactable: a click.
  virtual void pointerClick(const PointerEvent&) {}
  // Its key or pad button went down.
  virtual void shortcut() {}

  // What the control's state does to everything it carries.
  glm::vec4 stateTint() const;
  glm::vec2 pressOffset() const;

  void describe(Describer& d) override;
  void drawOver(const UiDraw& d) override;  // the hint
  void disabled() override;

 private:
  friend class Ui;
  int pointersDown_ = 0;
  bool keyHeld_ = false;
};

}  // namespace eng
