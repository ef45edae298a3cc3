#pragma once
// A slider: a pill-shaped track, filled up to its value, with a round handle.
// A press on it moves the value to the finger at once, dragging follows the
// finger; every change fires onValueChanged.
#include <string>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace eng {

class Slider : public Selectable {
  ENG_BEHAVIOUR(Slider)

 public:
  // Values a finger sets keep four decimals of the range: finer than a pixel
  // on any screen, and a scripted "slide 0.35" then reads back as 0.35.
  static constexpr float kPointerSteps = 10000.0f;

  float minValue = 0.0f;
  float maxValue = 1.0f;
  UiEvent<float> onValueChanged;
  glm::vec4 trackColor{0.10f, 0.11f, 0.14f, 0.85f};
  glm::vec4 handleColor{1.0f, 1.0f, 1.0f, 1.0f};

  Slider() { color = {0.20f, 0.78f, 0.35f, 1.0f}; }

  float value() const { return value_; }
  // Clamped to the range; fires onValueChanged when the value changes.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void bind(Behaviour& b, const std::string& op) { onValueChanged.bind(b, op); }

  // Where along the track a value sits, in the slider's own units, and back.
  float handleX(const UiRect& rect, float value) const;
  float valueAt(const UiRect& rect, float localX) const;

  void describe(Describer& d) override;
  void draw(const UiDraw& d) override;
  void pointerDown(const PointerEvent& e) override;
  void pointerDrag(const PointerEvent& e) override;

 private:
  float clamp(float v) const;
  float value_ = 0.0f;
};

}  // namespace eng
