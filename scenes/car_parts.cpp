#include "scenes/car_parts.h"

#include <algorithm>
#include <cmath>

#include "content/audio/sounds.h"
#include "platform/audio/audio_source.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"
#include "platform/vehicle/vehicle_controller.h"

namespace game {

namespace {
constexpr float kScreechSpeedKmh = 15.0f;  // below this a locked wheel only scrubs
constexpr float kIdleEngineVolume = 0.55f;  // off the throttle the engine still sounds
}  // namespace

// ---- CarWheels ----

void CarWheels::describe(eng::Describer& d) {
  d.field("wheelFL", wheels[0]);
  d.field("wheelFR", wheels[1]);
  d.field("wheelRL", wheels[2]);
  d.field("wheelRR", wheels[3]);
}

void CarWheels::afterUpdate() {
  auto* vc = object().get<eng::VehicleController>();
  if (!vc) return;
  const eng::VehicleModel& m = vc->model();
  for (int i = 0; i < 4; ++i) {
    eng::Object* w = wheels[static_cast<size_t>(i)].get();
    if (!w) continue;
    const eng::VehicleModel::WheelState& s = m.wheel(i);
    // The model's wheel centres follow its own axle geometry; the body's
    // arches are where the look put them, so only the spring travel is taken.
    glm::vec3 at = rest[static_cast<size_t>(i)];
    at.y = s.center.y;
    w->transform.setLocalPosition(at);
    w->transform.setLocalEulerAngles({s.spinDeg, s.steerDeg, 0.0f});
  }
}

// ---- CarSounds ----

void CarSounds::describe(eng::Describer& d) {
  d.field("voice", voice);
  d.field("heardFromCar", heardFromCar);
  d.field("engineSource", engineSource);
  d.field("screechSource", screechSource);
  d.field("effectSource", effectSource);
}

void CarSounds::start() {
  // A store that never saw the menu has no sound level yet; the menu's
  // first run writes full volume, so that is what it means here too.
  level_ = std::clamp(eng::Prefs::current().getFloat("sound", 1.0f), 0.0f, 1.0f);
  if (eng::AudioSource* e = engineSource.get()) {
    e->clip = sounds::engineLoop(voice);
    e->loop = true;
    e->volume = level_ * kIdleEngineVolume;
    e->play();
  }
  if (eng::AudioSource* s = screechSource.get()) {
    s->clip = sounds::tyreScreech();
    s->loop = true;
  }
}

void CarSounds::update() {
  auto* vc = object().get<eng::VehicleController>();
  if (!vc) return;
  if (eng::AudioSource* e = engineSource.get()) {
    e->pitch = sounds::enginePitch(vc->rpm);
    const float load = vc->isShifting ? 0.0f : vc->throttle;
    e->volume = level_ * (kIdleEngineVolume + (1.0f - kIdleEngineVolume) * load) * (heardFromCar ? 0.8f : 1.0f);
  }
  if (eng::AudioSource* s = screechSource.get()) {
    const bool sliding = vc->handbrake > 0.5f && vc->speedKmh > kScreechSpeedKmh;
    if (sliding && !s->isPlaying()) s->play();
    if (!sliding && s->isPlaying()) s->stop();
    s->volume = level_ * std::min(1.0f, vc->speedKmh / 80.0f);
  }
  if (eng::AudioSource* fx = effectSource.get()) {
    const bool boosting = vc->isBoosting();
    if (vc->isShifting && !wasShifting_ && vc->gear >= lastGear_) {
      fx->clip = sounds::gearChange();
      fx->volume = level_;
      fx->play();
    }
    if (boosting && !wasBoosting_) {
      fx->clip = sounds::boost();
      fx->volume = level_;
      fx->play();
    }
    wasBoosting_ = boosting;
  }
  wasShifting_ = vc->isShifting;
  lastGear_ = vc->gear;
}

// ---- ExhaustFlame ----

void ExhaustFlame::describe(eng::Describer& d) { d.field("flame", flame); }

void ExhaustFlame::update() {
  auto* vc = object().get<eng::VehicleController>();
  eng::Object* f = flame.get();
  if (!vc || !f) return;
  const bool on = vc->isBoosting();
  if (f->activeSelf() != on) f->setActive(on);
  if (on) {
    // A flicker: the flames stretch and shrink a little every frame (not
    // from the engine's random generator, which belongs to the camera shake).
    const float s = 1.0f + 0.22f * std::sin(static_cast<float>(engine().time.frameCount()) * 2.7f);
    f->transform.setLocalScale({1.0f, 1.0f, s});
  }
}

}  // namespace game
