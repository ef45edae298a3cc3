#pragma once
// Two keys (and two gamepad buttons) that step a slider down and up while it
// can be used, so a settings panel works without a pointer. Each step goes
// through the slider, firing its change event like a finger would.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/input/keys.h"

namespace eng {
class Slider;
}

class SliderKeys : public eng::Behaviour {
  ENG_BEHAVIOUR(SliderKeys)

 public:
  static constexpr float kStep = 0.1f;  // of the slider's range, per press

  eng::Ref<eng::Slider> slider;
  eng::Key down = eng::Key::Left, up = eng::Key::Right;
  eng::PadButton padDown = eng::PadButton::DpadLeft, padUp = eng::PadButton::DpadRight;

  void update() override;
};
