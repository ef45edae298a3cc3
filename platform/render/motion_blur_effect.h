#pragma once
// A full-screen motion blur on the camera's object: streaks toward the edges
// of the screen and a trail of the last frames. amount 0 costs nothing; 1 is
// the strongest.
#include "platform/core/behaviour.h"

namespace eng {

class MotionBlurEffect : public Behaviour {
  ENG_BEHAVIOUR(MotionBlurEffect)

 public:
  float amount = 0.0f;  // 0..1; values outside are clamped when drawn

  void describe(Describer& d) override;
};

}  // namespace eng
