#include "scripts/race/scene_slower.h"

#include <algorithm>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scripts/race/game_mnger.h"
#include "scripts/state/tags.h"

void SceneSlower::describe(eng::Describer& d) {
  d.field("a", a);
  d.field("slower", slower);
  d.field("faster", faster);
  d.field("chk", chk);
  d.field("GM", GM);
  d.field("vc", vc);
}

void SceneSlower::triggerEntered(eng::Collider& other) {
  eng::Object& root = other.object().root();
  if (root.tag != tags::kPlayer || a) return;
  a = true;
  slower = true;
  vc = root.get<eng::VehicleController>();
}

void SceneSlower::afterUpdate() {
  eng::Time& time = engine().time;
  // The pause writes the time scale too. While the race is paused, or frozen
  // by anyone, the slow motion waits and leaves the scale to the pause; had it
  // carried on, its lerp (with the frame time of the frame the freeze came in)
  // would lift a freeze straight back into slow motion behind the pause panel.
  if (time.timeScale() == 0.0f || GameMnger::p) return;

  // The frame time shrinks with the time scale, so both approaches slow down
  // as they go; each window test reads the scale after this frame's lerp.
  if (slower) {
    const float ts = time.timeScale();
    time.setTimeScale(ts + (kSlowTarget - ts) * std::min(1.0f, kSlowRate * time.deltaTime()));
  }
  // A frame of 0.2 s or more (a hitch as the car comes in) clamps the lerp's
  // factor to 1 and lands the scale on 0.2 itself, outside the open window,
  // where it would rest for good with the race never ending. Reaching the
  // target while slowing turns round as the window does.
  const bool onTarget = slower && time.timeScale() <= kSlowTarget;
  if ((time.timeScale() > kSwitchLow && time.timeScale() < kSwitchHigh) || onTarget) {
    slower = false;
    faster = true;
  }
  if (faster) {
    const float ts = time.timeScale();
    time.setTimeScale(ts + (1.0f - ts) * std::min(1.0f, kSpeedUpRate * time.deltaTime()));
    chk = true;
    if (eng::VehicleController* car = vc.get()) {
      car->handbrake = 1.0f;
      car->brake = 1.0f;
      car->throttle = 0.0f;
    }
  }
  // A resume puts the scale at exactly 1, past the end window, which would
  // leave the car braking forever with no result; so a full scale in the
  // speeding-up phase ends the slow motion too. The lerp alone never lands on
  // 1 (its factor stays well below 1 at these scales), so an uninterrupted
  // slow motion still ends inside the window. Not after a result: a won or
  // lost race keeps the slow motion where it stood, also when the result's
  // controls set the scale back to 1 on the way out of the scene.
  const float ts = time.timeScale();
  const bool inEndWindow = ts > kEndLow && ts < kEndHigh;
  const bool resumed = ts >= kEndHigh && !GameMnger::mc && !GameMnger::mf;
  if ((inEndWindow || resumed) && chk) {
    faster = false;
    time.setTimeScale(1.0f);
    chk = false;
    if (GM) GM->MissionFailed2();
  }
}
