#include "scripts/race/auto_race.h"

#include <algorithm>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/vehicle/vehicle_controller.h"

bool AutoRace::st = false;

ENG_STATICS(AutoRace, [](eng::Describer& d) { d.field("st", AutoRace::st); });

void AutoRace::describe(eng::Describer& d) { d.field("rc", rc); }

void AutoRace::created() { st = false; }

void AutoRace::start() { rc = object().get<eng::VehicleController>(); }

void AutoRace::update() {
  if (!st) return;  // the throttle keeps whatever was last written (the drifts set it themselves)
  eng::VehicleController* car = rc.get();
  if (!car) return;
  if (car->isShifting) {
    car->throttle = 0.0f;
    return;
  }
  // Frame-rate dependent smoothing, as the game has always felt: a long frame
  // (2/3 s or more) opens the throttle fully at once.
  const float t = std::min(1.0f, kThrottleRate * engine().time.deltaTime());
  car->throttle += (1.0f - car->throttle) * t;
}
