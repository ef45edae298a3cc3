#pragma once
// A button: a rounded, raised plate in its colour that sinks while pressed.
// It clicks when a finger (or the mouse) that pressed it is released over it,
// or when its key or pad button goes down; a button that is not
// interactable never clicks and fades out. onDown fires at the moment of the
// press, for controls where timing counts (a gear change).
//
// With plate off the button draws nothing itself: an Image on the same object
// is its face, and the button's state tints it.
#include <string>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace eng {

class Button : public Selectable {
  ENG_BEHAVIOUR(Button)

 public:
  static constexpr glm::vec4 kDefaultColor{0.98f, 0.56f, 0.10f, 1.0f};

  UiEvent<> onClick;
  UiEvent<> onDown;
  bool plate = true;
  float cornerRadius = 26.0f;

  Button() { color = kDefaultColor; }

  // Calls b's operation by name on every click.
  void bind(Behaviour& b, const std::string& op) { onClick.bind(b, op); }
  // A click as a finger's release makes it: nothing unless interactable.
  void click();

  void describe(Describer& d) override;
  void draw(const UiDraw& d) override;
  void pointerDown(const PointerEvent&) override;
  void pointerClick(const PointerEvent&) override { click(); }
  void shortcut() override;
};

}  // namespace eng
