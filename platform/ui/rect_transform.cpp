/*
 * Places UI rectangles inside their parents and maps points between an element's own units and
 * screen pixels. child() derives a rectangle from its parent's, so chained calls accumulate every
 * turn, scale and shift in toScreen. screenPoint() and corners() apply that matrix forward, while
 * toLocal() inverts it for contains().
 */
#include "platform/ui/rect_transform.h"

#include <cmath>

#include "platform/core/object.h"

namespace eng {

glm::vec2 RectTransform::anchoredPosition() const {
  const glm::vec3& p = transform().localPosition();
  return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(glm::vec2 p) {
  // Reads the old position first so that z survives; only x and y belong to the layout.
  glm::vec3 q = transform().localPosition();
  transform().setLocalPosition({p.x, p.y, q.z});
}

void RectTransform::place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  anchorMin = anchorMax = pivot = anchor;
  sizeDelta = size;
  setAnchoredPosition(position);
}

void RectTransform::stretch(float margin) {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  pivot = glm::vec2(0.5f);
  // With the anchors spanning the whole parent, a margin of 20 in a width of 1920 gives 1920 - 40
  // = 1880, and the centred pivot splits the 40 evenly.
  sizeDelta = glm::vec2(-2.0f * margin);
  setAnchoredPosition(glm::vec2(0.0f));
}

glm::vec2 UiRect::screenPoint(glm::vec2 local) const {
  glm::vec4 p = toScreen * glm::vec4(local, 0.0f, 1.0f);
  return {p.x, p.y};
}

void UiRect::corners(glm::vec2 out[4]) const {
  out[0] = screenPoint({min.x, max.y});
  out[1] = screenPoint({max.x, max.y});
  out[2] = screenPoint({max.x, min.y});
  out[3] = screenPoint({min.x, min.y});
}

bool UiRect::toLocal(glm::vec2 screen, glm::vec2& local) const {
  // The element's plane seen straight on: screen = A * local + t.
  const float a = toScreen[0][0], b = toScreen[1][0], c = toScreen[0][1], d = toScreen[1][1];
  const float det = a * d - b * c;
  // Leaves local unwritten on failure; contains() tests the result before it reads the point.
  if (std::abs(det) < 1e-9f) return false;
  const glm::vec2 r = screen - glm::vec2(toScreen[3][0], toScreen[3][1]);
  local = glm::vec2(d * r.x - b * r.y, -c * r.x + a * r.y) / det;
  return true;
}

bool UiRect::contains(glm::vec2 screen) const {
  glm::vec2 l;
  return toLocal(screen, l) && l.x >= min.x && l.x <= max.x && l.y >= min.y && l.y <= max.y;
}

float UiRect::pixelsPerUnit() const { return glm::length(glm::vec2(toScreen[1][0], toScreen[1][1])); }

bool UiRect::axisAligned() const {
  constexpr float kEps = 1e-4f;
  // Local y points up and screen y down, so an upright element has a negative y scale here.
  return std::abs(toScreen[1][0]) < kEps && std::abs(toScreen[0][1]) < kEps && toScreen[0][0] > 0.0f &&
         toScreen[1][1] < 0.0f;
}

UiRect UiRect::child(const RectTransform* rt, const glm::mat4& local) const {
  const glm::vec2 parentSize = size();
  const glm::vec2 aMin = rt ? rt->anchorMin : glm::vec2(0.0f);
  const glm::vec2 aMax = rt ? rt->anchorMax : glm::vec2(1.0f);
  const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
  const glm::vec2 delta = rt ? rt->sizeDelta : glm::vec2(0.0f);
  const glm::vec2 size = (aMax - aMin) * parentSize + delta;
  // The anchor point: the anchors' span of the parent, at the pivot.
  const glm::vec2 anchor = min + (aMin + (aMax - aMin) * pivot) * parentSize;
  glm::mat4 at(1.0f);
  at[3] = glm::vec4(anchor, 0.0f, 1.0f);
  UiRect r;
  // Applied right to left: the child's own turn and scale act about its pivot, then comes the
  // shift to the anchor point, then the parent's mapping.
  r.toScreen = toScreen * at * local;
  // Puts the pivot at the local origin: a width of 300 with pivot 0.5 runs from -150 to 150.
  r.min = -pivot * size;
  r.max = r.min + size;
  return r;
}

}  // namespace eng
