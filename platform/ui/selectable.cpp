#include "platform/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/font.h"
#include "platform/render/draw2d.h"
#include "platform/ui/ui_draw.h"

namespace eng {

namespace {
constexpr float kHintSize = 24.0f;      // em size of the hint's text
constexpr float kHintHeight = 34.0f;    // the badge
constexpr float kHintPadding = 8.0f;    // text to the badge's ends
constexpr float kHintInset = 10.0f;     // the badge's right end in from the control's right edge
constexpr float kRimAngle = 0.6f;       // radians above the centre line where a round control's badge sits
constexpr float kHintMinPixels = 11.0f; // the hint stays readable on a small phone
const glm::vec4 kHintBadge{0.06f, 0.07f, 0.09f, 0.82f};
const glm::vec4 kHintText{1.0f, 1.0f, 1.0f, 0.95f};
}  // namespace

std::string Selectable::hintText() const {
  std::string s = key != Key::None ? keyLabel(key) : "";
  // Left and right Shift read as one key on the hint.
  for (Key k : altKeys)
    if (std::string label = keyLabel(k); s.find(label) == std::string::npos) s += (s.empty() ? "" : " / ") + label;
  if (padButton) s += (s.empty() ? "" : "  ") + padButtonLabel(*padButton);
  return s;
}

glm::vec4 Selectable::stateTint() const {
  if (!interactable) return {0.72f, 0.72f, 0.72f, 0.62f};
  if (isPressed()) return {0.86f, 0.86f, 0.86f, 1.0f};
  return glm::vec4(1.0f);
}

glm::vec2 Selectable::pressOffset() const {
  return interactable && isPressed() ? glm::vec2(0.0f, -kPressDepth) : glm::vec2(0.0f);
}

void Selectable::describe(Describer& d) { d.field("interactable", interactable); }

void Selectable::disabled() {
  pointersDown_ = 0;
  keyHeld_ = false;
}

void Selectable::drawOver(const UiDraw& d) {
  if (!showHint || Input::of(engine()).touchPlayer()) return;
  const std::string hint = hintText();
  if (hint.empty()) return;
  const float ppu = d.rect.pixelsPerUnit();
  const float grow = ppu > 0.0f ? std::max(1.0f, kHintMinPixels / (kHintSize * ppu)) : 1.0f;
  TextStyle style;
  style.size = kHintSize * grow;
  style.bold = true;
  style.wrap = false;
  style.alignment = TextAnchor::MiddleCenter;
  const float w = Font::bold().measure(hint, style.size) + 2.0f * kHintPadding * grow;
  const float h = kHintHeight * grow;
  // The badge straddles the control's top-right edge, half off the plate, so
  // it never covers the label. On a round control that edge is the rim, a
  // little above the centre line (the top is where a control's effects go).
  glm::vec2 centre(d.rect.max.x - kHintInset * grow - 0.5f * w, d.rect.max.y);
  const glm::vec2 size = d.rect.max - d.rect.min;
  const auto* button = dynamic_cast<const Button*>(this);
  if (button && button->cornerRadius >= 0.45f * std::min(size.x, size.y)) {
    const glm::vec2 mid = 0.5f * (d.rect.min + d.rect.max);
    const float r = 0.5f * std::min(size.x, size.y);
    centre = mid + r * glm::vec2(std::cos(kRimAngle), std::sin(kRimAngle));
  }
  // A control near the screen's edge keeps its whole badge on the screen
  // (a wide hint like "Space / Up  (A)" on a round button in the corner).
  const float screenW = d.out.size().x;
  if (screenW > 0.0f && ppu > 0.0f && d.rect.axisAligned()) {
    constexpr float kEdgePixels = 4.0f;
    const float left = d.rect.screenPoint(centre - glm::vec2(0.5f * w, 0.0f)).x;
    const float right = d.rect.screenPoint(centre + glm::vec2(0.5f * w, 0.0f)).x;
    const float lo = std::min(left, right), hi = std::max(left, right);
    const float sign = right >= left ? 1.0f : -1.0f;
    if (hi > screenW - kEdgePixels) centre.x -= sign * (hi - (screenW - kEdgePixels)) / ppu;
    else if (lo < kEdgePixels) centre.x += sign * (kEdgePixels - lo) / ppu;
  }
  const glm::vec2 min = centre - 0.5f * glm::vec2(w, h);
  const glm::vec2 max = centre + 0.5f * glm::vec2(w, h);
  d.roundRect(min, max, h * 0.3f, d.tinted(kHintBadge));
  d.text(min, max, hint, style, d.tinted(kHintText));
}

}  // namespace eng
