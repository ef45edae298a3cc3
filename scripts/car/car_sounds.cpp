#include "scripts/car/car_sounds.h"

#include <algorithm>
#include <cmath>

#include "content/audio/sounds.h"
#include "platform/audio/audio_source.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scripts/car/tyre_smoke.h"
#include "scripts/state/roster.h"
#include "scripts/state/sound.h"

namespace {
constexpr float kScreechSpeedKmh = 15.0f;  // below this a locked wheel only scrubs
constexpr float kIdleEngineVolume = 0.55f;  // off the throttle the engine still sounds
constexpr float kScreechSlide = 0.05f;      // a slide this light is not heard
}  // namespace

void CarSounds::describe(eng::Describer& d) {
  d.field("voice", voice);
  d.field("heardFromCar", heardFromCar);
  d.field("gradedShifts", gradedShifts);
  d.field("engineSource", engineSource);
  d.field("screechSource", screechSource);
  d.field("effectSource", effectSource);
}

void CarSounds::start() {
  level_ = sound::level();
  if (eng::AudioSource* e = engineSource.get()) {
    const roster::Car& car = roster::car(voice);
    e->clip = sounds::engineLoop(car.key, car.voice);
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
    // The screech follows the slide: louder and higher the harder the tyres
    // go sideways (a car without smoke goes by its handbrake alone).
    const TyreSmoke* smoke = object().get<TyreSmoke>();
    const float slide = smoke ? smoke->slide()
                              : (vc->handbrake > 0.5f && vc->speedKmh > kScreechSpeedKmh ? 1.0f : 0.0f);
    const bool sliding = slide > kScreechSlide;
    if (sliding && !s->isPlaying()) s->play();
    if (!sliding && s->isPlaying()) s->stop();
    s->volume = level_ * std::min(1.0f, vc->speedKmh / 80.0f) * (0.45f + 0.55f * slide);
    s->pitch = 0.85f + 0.3f * slide;
  }
  if (eng::AudioSource* fx = effectSource.get()) {
    const bool boosting = vc->isBoosting();
    if (vc->isShifting && !wasShifting_ && vc->gear >= lastGear_ && !gradedShifts) {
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
