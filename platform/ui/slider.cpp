/*
 * Converts between a slider's value and its handle position, and draws the control from that.
 * Presses and drags take the pointer's local x through valueAt() into setValue(), which clamps,
 * stores and notifies; draw() goes the other way through handleX(). Both directions must keep the
 * same half-handle inset, or the handle would not settle under the finger.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/describe.h"
#include "platform/ui/ui_draw.h"

namespace eng {

namespace {
constexpr float kTrackShare = 0.36f;  // the track's height against the slider's
}

float Slider::clamp(float v) const {
  // The range may run backwards, but std::clamp needs its bounds in order. NaN would pass through
  // the clamp, so it becomes the lower bound.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  return std::isnan(v) ? lo : std::clamp(v, lo, hi);
}

void Slider::setValue(float v) {
  v = clamp(v);
  // Compared after clamping, so dragging on past an end does not fire again. The value is stored
  // before firing, so listeners that read value() see the new one.
  if (v == value_) return;
  value_ = v;
  onValueChanged.fire(value_);
}

void Slider::setValueWithoutNotify(float v) { value_ = clamp(v); }

float Slider::normalizedValue() const {
  return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

// The handle's centre travels between half a handle from either end.
float Slider::handleX(const UiRect& rect, float v) const {
  const float r = (rect.max.y - rect.min.y) * 0.5f;
  const float lo = rect.min.x + r, hi = rect.max.x - r;
  const float t = maxValue == minValue ? 0.0f : (clamp(v) - minValue) / (maxValue - minValue);
  return lo + (hi - lo) * t;
}

float Slider::valueAt(const UiRect& rect, float x) const {
  const float r = (rect.max.y - rect.min.y) * 0.5f;
  const float lo = rect.min.x + r, hi = rect.max.x - r;
  // A slider no wider than it is tall leaves the handle no travel; this avoids dividing by zero
  // and yields minValue.
  float t = hi > lo ? std::clamp((x - lo) / (hi - lo), 0.0f, 1.0f) : 0.0f;
  // On a 900 by 90 slider centred on 0 the travel is -405 to 405, so x = -121.5 gives 283.5 / 810
  // = 0.35, or step 3500.
  t = std::round(t * kPointerSteps) / kPointerSteps;
  return minValue + (maxValue - minValue) * t;
}

void Slider::pointerDown(const PointerEvent& e) { setValue(valueAt(e.rect, e.local.x)); }
void Slider::pointerDrag(const PointerEvent& e) { setValue(valueAt(e.rect, e.local.x)); }

void Slider::describe(Describer& d) {
  Selectable::describe(d);
  d.field("value", FieldRef{[this]() -> Value { return value_; },
                            [this](const Value& v) {
                              // Integers are accepted too, and both go through setValue() so
                              // listeners hear of the change; other types are refused.
                              if (auto* f = std::get_if<float>(&v)) setValue(*f);
                              else if (auto* i = std::get_if<int>(&v)) setValue(static_cast<float>(*i));
                              else return false;
                              return true;
                            }});
  d.field("onValueChanged", FieldRef{[this]() -> Value { return onValueChanged.names(); }, {}});
}

void Slider::draw(const UiDraw& d) {
  const glm::vec2 min = d.rect.min, max = d.rect.max;
  const float h = max.y - min.y, r = h * 0.5f;
  // th is half the track's height. The track and fill reach th past the handle's centre, so their
  // round ends share its centre at the extremes.
  const float cy = (min.y + max.y) * 0.5f, th = h * kTrackShare * 0.5f;
  const float hx = handleX(d.rect, value_);
  d.roundRect({min.x + r - th, cy - th}, {max.x - r + th, cy + th}, th, d.tinted(trackColor));
  d.roundRect({min.x + r - th, cy - th}, {hx + th, cy + th}, th, d.tinted(color));
  const glm::vec4 shadow{0.0f, 0.0f, 0.0f, 0.3f};
  // Drawn before the handle so that it shows only as a rim 3 units below.
  d.roundRect({hx - r, min.y - 3.0f}, {hx + r, max.y - 3.0f}, r, d.tinted(shadow));
  d.roundRect({hx - r, min.y}, {hx + r, max.y}, r, d.tinted(handleColor));
  d.roundRect({hx - r * 0.45f, cy - r * 0.45f}, {hx + r * 0.45f, cy + r * 0.45f}, r * 0.45f, d.tinted(color));
}

}  // namespace eng
