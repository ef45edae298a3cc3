#pragma once
// A one-line text field. A tap (or its key) starts editing: the platform's
// text entry opens (the keyboard on a phone), the whole text is selected so
// that typing replaces it, and a caret blinks. Typing stops at
// characterLimit; Enter, Escape, or a press anywhere else ends the edit and
// fires onEndEdit with the text. A field hidden or destroyed while edited
// just stops: its listeners may be going with it.
#include <string>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace eng {

class Input;

class InputField : public Selectable {
  ENG_BEHAVIOUR(InputField)

 public:
  int characterLimit = 0;  // in characters; 0: no limit
  std::string placeholder;
  float fontSize = 40.0f;
  glm::vec4 textColor{0.08f, 0.09f, 0.11f, 1.0f};
  glm::vec4 placeholderColor{0.45f, 0.47f, 0.52f, 1.0f};
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  InputField() { color = {0.97f, 0.97f, 0.98f, 1.0f}; }

  const std::string& text() const { return text_; }
  // Cut to characterLimit, as typing would be. Fires no event.
  void setText(std::string s);
  bool isFocused() const { return focused_; }
  // Calls b's operation by name when an edit ends.
  void bind(Behaviour& b, const std::string& op) { onEndEdit.bind(b, op); }

  // Editing, as the UI drives it.
  void beginEdit();
  // Applies this frame's typing and editing keys; true when a key ended the edit.
  bool edit(const Input& input);
  void endEdit();     // fires onEndEdit
  void cancelEdit();  // stops editing without an event
  size_t caret() const { return caret_; }

  void describe(Describer& d) override;
  void draw(const UiDraw& d) override;
  void pointerClick(const PointerEvent&) override;
  void shortcut() override;
  void disabled() override;

 private:
  void insert(std::string_view utf8);
  void changed();

  std::string text_;
  size_t caret_ = 0;  // byte offset
  bool allSelected_ = false;
  bool focused_ = false;
  float scroll_ = 0.0f;  // how far the text has moved left to keep the caret in view
};

}  // namespace eng
