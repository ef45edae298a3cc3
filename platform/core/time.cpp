#include "platform/core/time.h"

#include <algorithm>

namespace eng {

int Time::beginFrame(float realDt) {
  realDt = std::max(realDt, 0.0f);
  realtime_ += realDt;
  ++frameCount_;
  unscaledDeltaTime_ = std::min(realDt, kMaxFrameTime);
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  time_ += deltaTime_;
  sceneTime_ += deltaTime_;
  fixedAccumulator_ += deltaTime_;
  // A small tolerance so that 0.02 s of frames made of float sums still step.
  int steps = 0;
  while (fixedAccumulator_ + 1e-7 >= kFixedStep) {
    fixedAccumulator_ -= kFixedStep;
    ++steps;
  }
  return steps;
}

void Time::beginHeldFrame(float realDt) {
  realtime_ += std::max(realDt, 0.0f);
  ++frameCount_;
  unscaledDeltaTime_ = 0.0f;
  deltaTime_ = 0.0f;
}

void Time::beginFixedStep() {
  inFixedStep_ = true;
  fixedTime_ += kFixedStep;
}

void Time::reset() { *this = Time(); }

}  // namespace eng
