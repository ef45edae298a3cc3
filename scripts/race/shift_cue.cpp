/*
 * Works out the cue's visibility afresh each pass: afterUpdate gathers the scene's state and rules
 * out lessons and frozen time, then due decides from plain numbers alone.
 */
#include "scripts/race/shift_cue.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scripts/race/drifting.h"
#include "scripts/race/toturial_manager.h"
#include "scripts/state/tags.h"

void ShiftCue::describe(eng::Describer& d) {
  d.field("needle", needle);
  d.field("cue", cue);
  d.field("coach", coach);
  d.field("gamePlay", gamePlay);
}

// There is no lower bound on the angle: 230 and 200 both pass, exactly 238 does not.
bool ShiftCue::due(float needleAngle, int gear, int topGear, bool shifting, bool drifting) {
  // The coach's lessons have the lower gears.
  return needleAngle < kCueBelow && gear > toturialManager::kShiftLessonTopGear && gear < topGear && !shifting &&
         !drifting;
}

void ShiftCue::afterUpdate() {
  if (!cue) return;
  // A missing car, needle or controls leaves this false and hides the cue.
  bool show = false;
  eng::Object* car = engine().findWithTag(tags::kPlayer);
  const auto* vc = car ? car->get<eng::VehicleController>() : nullptr;
  const auto* drift = car ? car->get<Drifting>() : nullptr;
  if (vc && needle && gamePlay && gamePlay->activeInHierarchy() && engine().time.timeScale() > 0.0f) {
    bool lesson = false;
    // The cue may hang under the coach too; counted as a lesson, it would hide itself the frame
    // after it appeared.
    if (coach)
      for (const auto& hand : coach->children())
        if (hand.get() != cue.get() && hand->activeSelf()) lesson = true;
    show = !lesson && due(needle->transform.localEulerAngles().z, vc->gear, vc->spec.topGear(), vc->isShifting,
                          drift && drift->DriftStart);
  }
  if (cue->activeSelf() != show) cue->setActive(show);
}
