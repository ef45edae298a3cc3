#include "platform/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/font.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_draw.h"

namespace eng {

namespace {
constexpr float kPadding = 18.0f;        // text to the field's edges
constexpr float kCaretWidth = 3.0f;
constexpr float kBlinkPeriod = 1.0f;     // seconds, on for the first half
const glm::vec4 kFocusRing{0.20f, 0.55f, 1.0f, 1.0f};
const glm::vec4 kSelection{0.35f, 0.60f, 1.0f, 0.35f};

// The text cut to at most `limit` characters (0: no limit).
std::string cut(std::string s, int limit) {
  if (limit <= 0) return s;
  size_t i = 0;
  for (int n = 0; n < limit && i < s.size(); ++n) i = nextBoundary(s, i);
  s.resize(i);
  return s;
}

// The field holds one line: line breaks and control codes go, bytes that are
// not UTF-8 become U+FFFD, as when typed.
std::string oneLine(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    uint32_t cp = nextCodepoint(utf8, i);
    if (cp >= 32 && cp != 127) appendUtf8(out, cp);
  }
  return out;
}
}  // namespace

void InputField::setText(std::string s) {
  text_ = cut(oneLine(s), characterLimit);
  caret_ = text_.size();
  allSelected_ = false;
}

void InputField::beginEdit() {
  if (focused_) return;
  focused_ = true;
  caret_ = text_.size();
  allSelected_ = !text_.empty();
  Input::of(engine()).startTextInput();
}

void InputField::endEdit() {
  if (!focused_) return;
  cancelEdit();
  onEndEdit.fire(text_);
}

void InputField::cancelEdit() {
  if (!focused_) return;
  focused_ = false;
  allSelected_ = false;
  scroll_ = 0.0f;
  Input::of(engine()).stopTextInput();
}

void InputField::changed() { onValueChanged.fire(text_); }

void InputField::insert(std::string_view utf8) {
  std::string add = oneLine(utf8);
  if (add.empty()) return;
  if (allSelected_) {
    text_.clear();
    caret_ = 0;
    allSelected_ = false;
  }
  if (characterLimit > 0) {
    const int room = characterLimit - static_cast<int>(codepointCount(text_));
    add = room > 0 ? cut(add, room) : std::string();
  }
  if (add.empty()) return;
  text_.insert(caret_, add);
  caret_ += add.size();
  changed();
}

bool InputField::edit(const Input& in) {
  for (Key k : in.editKeys()) {
    switch (k) {
      case Key::Return:
      case Key::KeypadEnter:
      case Key::Escape:
      case Key::Back: return true;
      case Key::Backspace:
      case Key::Delete:
        if (allSelected_) {
          allSelected_ = false;
          if (!text_.empty()) {
            text_.clear();
            caret_ = 0;
            changed();
          }
        } else if (k == Key::Backspace && caret_ > 0) {
          size_t from = prevBoundary(text_, caret_);
          text_.erase(from, caret_ - from);
          caret_ = from;
          changed();
        } else if (k == Key::Delete && caret_ < text_.size()) {
          text_.erase(caret_, nextBoundary(text_, caret_) - caret_);
          changed();
        }
        break;
      case Key::Left:
        caret_ = allSelected_ ? 0 : prevBoundary(text_, caret_);
        allSelected_ = false;
        break;
      case Key::Right:
        caret_ = allSelected_ ? text_.size() : nextBoundary(text_, caret_);
        allSelected_ = false;
        break;
      case Key::Home:
        caret_ = 0;
        allSelected_ = false;
        break;
      case Key::End:
        caret_ = text_.size();
        allSelected_ = false;
        break;
      default: break;
    }
  }
  insert(in.typedText());
  return false;
}

void InputField::pointerClick(const PointerEvent&) { Ui::of(engine()).focus(this); }
void InputField::shortcut() { Ui::of(engine()).focus(this); }

void InputField::disabled() {
  Selectable::disabled();
  if (focused_) Ui::of(engine()).dropFocus(*this);
}

void InputField::describe(Describer& d) {
  Selectable::describe(d);
  d.field("text", FieldRef{[this]() -> Value { return text_; },
                           [this](const Value& v) {
                             auto* s = std::get_if<std::string>(&v);
                             if (s) setText(*s);
                             return s != nullptr;
                           }});
  d.field("characterLimit", characterLimit);
  d.field("isFocused", FieldRef{[this]() -> Value { return focused_; }, {}});
  d.field("onEndEdit", FieldRef{[this]() -> Value { return onEndEdit.names(); }, {}});
}

void InputField::draw(const UiDraw& d) {
  const glm::vec2 min = d.rect.min, max = d.rect.max;
  const float r = std::min(20.0f, (max.y - min.y) * 0.5f);
  if (focused_) d.roundRect(min - glm::vec2(4.0f), max + glm::vec2(4.0f), r + 4.0f, d.tinted(kFocusRing));
  d.roundRect(min, max, r, d.tinted(color));

  TextStyle style;
  style.size = fontSize;
  style.wrap = false;
  style.alignment = TextAnchor::MiddleLeft;
  Font& font = Font::regular();
  const float left = min.x + kPadding, right = max.x - kPadding;
  if (text_.empty() && !focused_) {
    d.text({left, min.y}, {right, max.y}, placeholder, style, d.tinted(placeholderColor));
    return;
  }
  // Keep the caret in view: the text slides left under a clip.
  const float caretX = font.measure(std::string_view(text_).substr(0, caret_), fontSize);
  const float room = right - left;
  scroll_ = std::clamp(scroll_, std::max(0.0f, caretX - room + kCaretWidth), caretX);
  glm::vec2 c[4];
  UiRect clipRect = d.rect;
  clipRect.min = {left, min.y};
  clipRect.max = {right, max.y};
  clipRect.corners(c);
  const glm::vec2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
  const glm::vec2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
  d.out.pushClip(PixelRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
  const float x0 = left - scroll_;
  const float lineH = font.ascent(fontSize) + font.descent(fontSize);
  const float cy = (min.y + max.y) * 0.5f;
  if (allSelected_) {
    const float w = font.measure(text_, fontSize);
    d.fill({x0, cy - lineH * 0.5f}, {x0 + w, cy + lineH * 0.5f}, d.tinted(kSelection));
  }
  d.text({x0, min.y}, {x0 + font.measure(text_, fontSize) + 1.0f, max.y}, text_, style, d.tinted(textColor));
  if (focused_ && std::fmod(d.realTime, kBlinkPeriod) < kBlinkPeriod * 0.5f)
    d.fill({x0 + caretX, cy - lineH * 0.5f}, {x0 + caretX + kCaretWidth, cy + lineH * 0.5f}, d.tinted(textColor));
  d.out.popClip();
}

}  // namespace eng
