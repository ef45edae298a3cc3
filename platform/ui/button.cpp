#include "platform/ui/button.h"

#include <algorithm>

#include "platform/core/describe.h"
#include "platform/ui/ui_draw.h"

namespace eng {

namespace {
constexpr float kLipShade = 0.62f;       // the plate's raised edge, darker than its face
constexpr float kShadowDrop = 5.0f;      // reference pixels under the plate
const glm::vec4 kShadow{0.0f, 0.0f, 0.0f, 0.28f};
const glm::vec4 kShine{1.0f, 1.0f, 1.0f, 0.20f};

// A disabled plate goes grey, so that it reads as off even in colour.
glm::vec4 greyed(glm::vec4 c) {
  const float luma = 0.3f * c.x + 0.59f * c.y + 0.11f * c.z;
  return glm::vec4(glm::mix(glm::vec3(c), glm::vec3(luma), 0.75f), c.w);
}
}  // namespace

void Button::click() {
  if (isInteractable()) onClick.fire();
}

void Button::pointerDown(const PointerEvent&) { onDown.fire(); }

void Button::shortcut() {
  onDown.fire();
  click();
}

void Button::describe(Describer& d) {
  Selectable::describe(d);
  d.field("onClick", FieldRef{[this]() -> Value { return onClick.names(); }, {}});
}

void Button::draw(const UiDraw& d) {
  if (!plate) return;
  const glm::vec2 min = d.rect.min, max = d.rect.max;
  const float depth = std::min(kPressDepth, (max.y - min.y) * 0.2f);
  const float r = std::min(cornerRadius, (max.y - min.y) * 0.5f);
  glm::vec4 face = interactable ? color : greyed(color);
  // Pressed, the whole control has sunk by the depth (the UI moves it), so
  // the face covers where the edge was.
  const bool down = interactable && isPressed();
  if (!down) {
    d.roundRect({min.x, min.y - kShadowDrop}, {max.x, max.y - depth - kShadowDrop}, r, d.tinted(kShadow));
    glm::vec4 lip(glm::vec3(face) * kLipShade, face.w);
    d.roundRect(min, {max.x, max.y - depth}, r, d.tinted(lip));
  }
  const glm::vec2 faceMin{min.x, min.y + depth};
  d.roundRect(faceMin, max, r, d.tinted(face));
  // A soft shine on the upper half gives the plate its bulge.
  const float inset = std::min(r * 0.35f, 10.0f);
  const glm::vec2 shineMin{faceMin.x + inset, (faceMin.y + max.y) * 0.5f};
  const glm::vec2 shineMax{max.x - inset, max.y - inset};
  d.roundRect(shineMin, shineMax, std::max(0.0f, r - inset), d.tinted(kShine));
}

}  // namespace eng
