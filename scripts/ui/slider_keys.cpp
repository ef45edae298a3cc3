#include "scripts/ui/slider_keys.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/slider.h"

void SliderKeys::update() {
  eng::Slider* s = slider.get();
  if (!s || !s->isInteractable()) return;
  const eng::Input& in = eng::Input::of(engine());
  const float step = kStep * (s->maxValue - s->minValue);
  if (in.keyDown(down) || in.padButtonDown(padDown)) s->setValue(s->value() - step);
  if (in.keyDown(up) || in.padButtonDown(padUp)) s->setValue(s->value() + step);
}
