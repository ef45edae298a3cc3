#pragma once
// The car roster: the ten cars by roster index 0..9, slowest first, each
// strictly faster than the one before. Every array of car objects in the
// garages and the race scenes follows this order, and "currentcar", "p1car"
// and "p2car" hold these indices.
//
// What a user reads, and how:
//   roster::kCarCount            10
//   roster::kCars[i].key         ownership key in the store (int; owned when it reads exactly 1)
//   roster::kCars[i].price       cash; 0 for the car that is never sold
//   roster::kCars[i].ownedDefault  what a missing ownership key reads as (1 for "gtr" only)
//   roster::kCars[i].name        shown to the player ("GT-R")
//   roster::validIndex(i)        i is a roster index
//   roster::racedIndex(stored)   the car a stored "currentcar" races: itself, or 0 when out of range
//   roster::indexOf(key)         the index of an ownership key, or -1
//   roster::spec(i)              the car model's parameters (out of range: car 0)
// A car's look (body shape, paint) is content::carLook(i), by the same index.
// The figures the garage shows are measured from spec(i) by the dyno.
#include <array>
#include <string_view>

#include "scripts/state/keys.h"

namespace eng {
struct CarSpec;
}

namespace roster {

inline constexpr int kCarCount = static_cast<int>(keys::kCarKeys.size());

struct CarEntry {
  std::string_view key;   // ownership key (int)
  int price;              // cash; 0 for the car that is never sold
  int ownedDefault;       // what a missing ownership key reads as
  std::string_view name;  // shown to the player
};

inline constexpr std::array<CarEntry, kCarCount> kCars{{
    {"gtr", 0, 1, "GT-R"},
    {"skyline", 25000, 0, "Skyline"},
    {"stylish", 48000, 0, "Stylish"},
    {"mustang", 67000, 0, "Mustang"},
    {"limborghini", 86000, 0, "Limborghini"},
    {"dodge", 110000, 0, "Dodge"},
    {"chiron", 137000, 0, "Chiron"},
    {"bmw", 175000, 0, "BMW"},
    {"audi", 210000, 0, "Audi"},
    {"muscle", 255000, 0, "Muscle"},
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

// The garages only ever store an owned roster index; a store edited by hand
// can hold anything, and then the first car, which every player owns, races.
// Everything that asks which car races (the car chooser, the car-strength
// warning) goes through this, so they always agree.
inline constexpr int racedIndex(int stored) { return validIndex(stored) ? stored : kGtr; }

// The roster index of an ownership key, or -1.
int indexOf(std::string_view key);

// The car model's parameters of a roster car; an index out of range gives car 0.
const eng::CarSpec& spec(int index);

}  // namespace roster
