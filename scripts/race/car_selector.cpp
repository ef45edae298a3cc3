#include "scripts/race/car_selector.h"

#include <string>

#include "platform/core/describe.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "scripts/state/keys.h"

void carselector::describe(eng::Describer& d) {
  for (size_t k = 0; k < cars.size(); ++k) d.field("cars[" + std::to_string(k) + "]", cars[k]);
  d.field("i", i);
}

void carselector::created() {
  i = eng::Prefs::current().getInt(keys::kCurrentCar, 0);
  // The garages only ever store an owned roster index; a store edited by hand
  // gets a clear line and the race goes on in the first car, which every
  // player owns, rather than with no car at all.
  if (i < 0 || i >= static_cast<int>(cars.size()) || !cars[i]) {
    eng::Log::error("carselector: \"currentcar\" is " + std::to_string(i) + ", not a car of this level; racing car 0");
    i = 0;
  }
  if (!cars.empty() && cars[i]) cars[i]->setActive(true);
}
