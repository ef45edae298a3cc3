#include "scripts/ui/grow_and_shrink.h"

#include <cmath>

#include "platform/core/describe.h"
#include "platform/core/engine.h"

namespace {

// Moves value toward target by at most step, landing exactly on it when closer.
float moveToward(float value, float target, float step) {
  if (std::fabs(target - value) <= step) return target;
  return value + (target > value ? step : -step);
}

}  // namespace

void GrowAndShrink::describe(eng::Describer& d) {
  d.field("approachSpeed", approachSpeed);
  d.field("growthBound", growthBound);
  d.field("shrinkBound", shrinkBound);
  d.field("unscaledTime", unscaledTime);
  d.field("currentRatio", currentRatio);
  d.field("keepGoing", keepGoing);
  d.field("obj", obj);
}

void GrowAndShrink::created() { obj = &object(); }

void GrowAndShrink::enabled() { startRoutine(Pulse(), "Pulse"); }

void GrowAndShrink::disabled() { stopRoutine("Pulse"); }

float GrowAndShrink::step() const {
  const eng::Time& time = engine().time;
  return unscaledTime ? time.unscaledDeltaTime() : time.deltaTime();
}

void GrowAndShrink::apply() {
  if (obj) obj->transform.setLocalScale(glm::vec3(currentRatio));
}

eng::Routine GrowAndShrink::Pulse() {
  while (keepGoing) {
    bool waited = false;
    while (currentRatio != growthBound) {
      currentRatio = moveToward(currentRatio, growthBound, approachSpeed * step());
      apply();
      waited = true;
      co_await eng::endOfFrame();
    }
    while (currentRatio != shrinkBound) {
      currentRatio = moveToward(currentRatio, shrinkBound, approachSpeed * step());
      apply();
      waited = true;
      co_await eng::endOfFrame();
    }
    // Equal bounds, already reached: neither phase has a step that waits, so
    // the pulse holds the ratio and waits a frame rather than spin inside
    // this one for ever.
    if (!waited) {
      apply();
      co_await eng::endOfFrame();
    }
  }
}
