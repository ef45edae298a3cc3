#include "scripts/race/toturial_manager.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scripts/race/drifting.h"
#include "scripts/race/game_mnger.h"
#include "scripts/state/tags.h"

void toturialManager::describe(eng::Describer& d) {
  d.field("needle", needle);
  d.field("ShiftingHand", ShiftingHand);
  d.field("DriftingHand", DriftingHand);
  d.field("BoostHand", BoostHand);
  d.field("rc", rc);
  d.field("drf", drf);
  d.field("DrftngButton", DrftngButton);
  d.field("chk", chk);
  d.op("Clicked", &toturialManager::Clicked);
  d.op("showBooster", &toturialManager::showBooster);
}

void toturialManager::start() {
  if (eng::Object* car = engine().findWithTag(tags::kPlayer)) {
    rc = car->get<eng::VehicleController>();
    drf = car->get<Drifting>();
  }
}

void toturialManager::afterUpdate() {
  eng::VehicleController* car = rc.get();
  Drifting* drift = drf.get();
  if (!car || !drift) return;  // the car has gone (the race is over)
  // A lesson starts only while the game runs at its normal pace: not frozen
  // by another lesson, a pause or a result, not in the slow motion, and not
  // in the half second a pause runs on before its freeze.
  auto running = [this] { return engine().time.timeScale() == 1.0f && !GameMnger::p; };

  const float angle = needle ? needle->transform.localEulerAngles().z : 0.0f;
  if (angle > kWindowLower && angle < kWindowUpper && !car->isShifting && car->gear <= kShiftLessonTopGear &&
      !drift->DriftStart && running()) {
    engine().time.setTimeScale(0.0f);
    show(ShiftingHand, true);
  }
  if (DrftngButton && DrftngButton->activeInHierarchy() && !drift->DriftStart && running()) {
    engine().time.setTimeScale(0.0f);
    show(DriftingHand, true);
  }
  if (drift->Drifted && car->gear >= kBoostLessonGear && running() && !chk) {
    invoke("showBooster", kBoostLessonDelay);
    chk = true;
  }
}

void toturialManager::showBooster() {
  // Due while paused (in the half second before the pause's freeze): the
  // lesson comes once the race runs again, not over the pause panel.
  if (GameMnger::p) {
    invoke("showBooster", kBoostLessonRetry);
    return;
  }
  engine().time.setTimeScale(0.0f);
  show(BoostHand, true);
}

void toturialManager::Clicked() {
  engine().time.setTimeScale(1.0f);
  show(ShiftingHand, false);
  show(DriftingHand, false);
  show(DrftngButton, false);
  show(BoostHand, false);
}
