#pragma once
// The car roster by index: the ownership key of each car in the preference
// store and its price. Every array of car objects in the garages and the race
// scenes follows this order, and "currentcar", "p1car" and "p2car" hold these
// indices. A car is owned when its key reads exactly 1; the first car's key is
// read with default 1, so it is owned from the start and never sold.
#include <array>
#include <string_view>

#include "scripts/state/keys.h"

namespace roster {

inline constexpr int kCarCount = static_cast<int>(keys::kCarKeys.size());

struct CarEntry {
  std::string_view key;  // ownership key (int)
  int price;             // cash; 0 for the car that is never sold
  int ownedDefault;      // what a missing ownership key reads as
};

inline constexpr std::array<CarEntry, kCarCount> kCars{{
    {"gtr", 0, 1},
    {"skyline", 25000, 0},
    {"stylish", 48000, 0},
    {"mustang", 67000, 0},
    {"limborghini", 86000, 0},
    {"dodge", 110000, 0},
    {"chiron", 137000, 0},
    {"bmw", 175000, 0},
    {"audi", 210000, 0},
    {"muscle", 255000, 0},
}};

// The table and the key list are one roster.
constexpr bool matchesKeys() {
  for (int i = 0; i < kCarCount; ++i)
    if (kCars[i].key != keys::kCarKeys[i]) return false;
  return true;
}
static_assert(matchesKeys(), "roster keys out of step with keys::kCarKeys");

// Roster indices the game names directly.
inline constexpr int kGtr = 0;
inline constexpr int kSkyline = 1;
inline constexpr int kStylish = 2;
inline constexpr int kMustang = 3;
inline constexpr int kLimborghini = 4;
inline constexpr int kDodge = 5;
inline constexpr int kChiron = 6;
inline constexpr int kBmw = 7;
inline constexpr int kAudi = 8;
inline constexpr int kMuscle = 9;

inline constexpr bool validIndex(int i) { return i >= 0 && i < kCarCount; }

}  // namespace roster
