#include "scripts/race/shifting_remarks.h"

#include "platform/anim/animation.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/vehicle/vehicle_controls.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scripts/race/drifting.h"
#include "scripts/state/scenes.h"
#include "scripts/state/tags.h"

namespace {

constexpr const char* kShiftClip = "gearshifting";
constexpr const char* kRestClip = "normal";

float needleAngle(const eng::Ref<eng::Object>& needle) {
  return needle ? needle->transform.localEulerAngles().z : 0.0f;
}

void crossFadeDriver(const eng::Ref<eng::Object>& driver, const char* clip) {
  if (driver)
    if (auto* anim = driver->get<eng::Animation>()) anim->crossFade(clip);
}

// The booster follows its rule every frame: the press handler, the button's
// interactable flag, the control and the effect (when the scene has one).
void offerBooster(const eng::Ref<eng::Object>& booster, const eng::Ref<eng::Object>& effect, bool available) {
  if (booster) {
    if (auto* handler = booster->get<eng::BoostButton>()) handler->setEnabled(available);
    if (auto* button = booster->get<eng::Button>()) button->interactable = available;
    booster->setActive(available);
  }
  show(effect, available);
}

// The remark for a shift judged at needle angle z. The window is open, so a
// needle exactly on a bound is outside it: the lower bound counts as late and
// the upper bound as early, like the angles just past them. Giving the bound
// a remark (rather than none) also schedules the disable that releases the
// judgement, so the next gear change is judged again.
const eng::Ref<eng::Object>& remarkFor(float z, ShiftWindow w, const eng::Ref<eng::Object>& early,
                                       const eng::Ref<eng::Object>& late, const eng::Ref<eng::Object>& perfect) {
  if (z > w.lower && z < w.upper) return perfect;
  return z <= w.lower ? late : early;
}

// Green alone inside the window, red alone past it, both short of it; a
// needle exactly on a bound leaves the bars as they were.
void setBars(float z, ShiftWindow w, const eng::Ref<eng::Object>& green, const eng::Ref<eng::Object>& red) {
  if (z > w.lower && z < w.upper) {
    show(red, false);
    show(green, true);
  } else if (z < w.lower) {
    show(green, false);
    show(red, true);
  } else if (z > w.upper) {
    show(red, true);
    show(green, true);
  }
}

eng::Object* tagged(eng::Engine& e, std::string_view tag) { return e.findWithTag(tag); }

}  // namespace

// ---- ShiftingRemarks ----

void ShiftingRemarks::describe(eng::Describer& d) {
  d.field("needle", needle);
  d.field("Early", Early);
  d.field("Late", Late);
  d.field("Perfect", Perfect);
  d.field("rc", rc);
  d.field("GreenBar", GreenBar);
  d.field("RedBar", RedBar);
  d.field("Driver", Driver);
  d.field("booster", booster);
  d.field("effect", effect);
  d.field("drf", drf);
  d.field("checker", checker);
  d.op("disable", &ShiftingRemarks::disable);
}

void ShiftingRemarks::start() {
  if (eng::Object* car = tagged(engine(), tags::kPlayer)) {
    rc = car->get<eng::VehicleController>();
    drf = car->get<Drifting>();
  }
  Driver = tagged(engine(), tags::kDriver);
  effect = tagged(engine(), tags::kEff);
}

void ShiftingRemarks::afterUpdate() {
  eng::VehicleController* car = rc.get();
  if (!car) return;  // the watched car has gone (destroyed with the result)

  // The two-player scene's needles turn 2.12 times slower, so its window sits higher.
  const bool level11 = engine().scenes.activeName() == scenes::kLevel11;
  const ShiftWindow w = level11 ? kWindowLevel11 : kWindow;
  // Outside "level11" the booster waits for the run back after the drift.
  const bool drifted = drf && drf->Drifted;
  offerBooster(booster, effect, car->gear >= kBoosterGear && (level11 || drifted));

  if (!checker && car->isShifting) {
    if (const auto& remark = remarkFor(needleAngle(needle), w, Early, Late, Perfect)) {
      remark->setActive(true);
      crossFadeDriver(Driver, kShiftClip);
    }
    invoke("disable", kRemarkTime);
    checker = true;  // judged once, on the first frame the change is seen
  }

  setBars(needleAngle(needle), w, GreenBar, RedBar);
}

void ShiftingRemarks::disable() {
  show(Perfect, false);
  show(Late, false);
  show(Early, false);
  checker = false;
  crossFadeDriver(Driver, kRestClip);
}

// ---- otherShiftingRemarks ----

void otherShiftingRemarks::describe(eng::Describer& d) {
  d.field("needle", needle);
  d.field("Early", Early);
  d.field("Late", Late);
  d.field("Perfect", Perfect);
  d.field("rc", rc);
  d.field("GreenBar", GreenBar);
  d.field("RedBar", RedBar);
  d.field("Driver", Driver);
  d.field("booster", booster);
  d.field("effect", effect);
  d.field("checker", checker);
  d.op("disable", &otherShiftingRemarks::disable);
}

void otherShiftingRemarks::start() {
  if (eng::Object* car = tagged(engine(), tags::kPlayer1)) rc = car->get<eng::VehicleController>();
  Driver = tagged(engine(), tags::kDriver1);
  effect = tagged(engine(), tags::kEff);
}

void otherShiftingRemarks::afterUpdate() {
  eng::VehicleController* car = rc.get();
  if (!car) return;

  offerBooster(booster, effect, car->gear >= kBoosterGear);

  if (!checker && car->isShifting) {
    if (const auto& remark = remarkFor(needleAngle(needle), kWindow, Early, Late, Perfect)) {
      remark->setActive(true);
      crossFadeDriver(Driver, kShiftClip);
    }
    invoke("disable", kRemarkTime);
    checker = true;
  }

  setBars(needleAngle(needle), kWindow, GreenBar, RedBar);
}

void otherShiftingRemarks::disable() {
  show(Perfect, false);
  show(Late, false);
  show(Early, false);
  checker = false;
  crossFadeDriver(Driver, kRestClip);
}
