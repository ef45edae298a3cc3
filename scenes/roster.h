#pragma once
// The car roster: the ten cars by roster index, each with its ownership key
// (the preference key that says the car is owned) and the parameters of its
// model. Every array of cars in the garages and the race scenes follows this
// order, and each car is strictly faster than the one before; the dyno
// (scenes/dyno.h) measures the figures the garage shows from these.
#include <string>
#include <string_view>
#include <vector>

#include "platform/vehicle/car_spec.h"

namespace game {

struct RosterCar {
  std::string key;   // ownership key: "gtr" ... "muscle"
  std::string name;  // shown in the garage
  eng::CarSpec spec;
};

constexpr int kRosterSize = 10;

const std::vector<RosterCar>& roster();
// The car at a roster index; an index out of range gives car 0.
const RosterCar& rosterCar(int index);
// The roster index of an ownership key, or -1.
int rosterIndex(std::string_view key);

}  // namespace game
