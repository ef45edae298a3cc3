#pragma once
// The car roster: one record per car, slowest first, each strictly faster
// than the one before. Everything about a car sits in its record side by
// side: its ownership key, price and shown name, the car model's parameters,
// its look and its engine's voice. Every array of car objects in the garages
// and the race scenes follows this order, and "currentcar", "p1car" and
// "p2car" hold these indices. Adding a car is adding a record here (the
// order is the price order); counts come from the table.
//
// The look and voice types are plain numbers declared with the art that is
// made from them (content/meshes/car_look.h, content/audio/engine_voice.h);
// content/ never reads this table, the scene builders hand a car's look and
// voice down to it.
//
// What a user reads, and how:
//   roster::kCarCount            the number of cars
//   roster::kCars[i].key         ownership key in the store (int; owned when it reads exactly 1)
//   roster::kCars[i].price       cash; 0 for the car that is never sold
//   roster::kCars[i].ownedDefault  what a missing ownership key reads as (1 for the first car only)
//   roster::kCars[i].name        shown to the player
//   roster::kCars[i].look        body shape and paint (content::addCarModel)
//   roster::kCars[i].voice       the engine's sound (sounds::engineLoop)
//   roster::kCars[i].stats       the garage's figures, measured from the model
//   roster::validIndex(i)        i is a roster index
//   roster::racedIndex(stored)   the car a stored "currentcar" races: itself, or 0 when out of range
//   roster::indexOf(key)         the index of an ownership key, or -1
//   roster::index(key)           the same for a key known when compiling (an unknown key does not compile)
//   roster::spec(i)              the car model's parameters as the vehicle takes them (out of range: car 0)
// The figures the garage shows (stats) are measured from spec(i) by the dyno.
#include <array>
#include <string_view>

#include "content/audio/engine_voice.h"
#include "content/meshes/car_look.h"

namespace eng {
struct CarSpec;
}

namespace roster {

// The car model's parameters (platform/vehicle/car_spec.h says what each
// does). The gear ratios keep steps of 0.72 to 0.82 so that the best moment
// to change up stays inside the shift window on the dial, and the final
// drives are short: a race is a 190 m drag out and back, so every car goes
// through its gears on each leg.
struct Model {
  float mass = 0;        // kg
  float peakTorque = 0;  // N m
  float limiterRpm = 0;
  std::array<float, 6> ratios{};  // six gears
  float finalDrive = 0, shiftTime = 0, frontDrive = 0, grip = 0, dragArea = 0, downforce = 0, boostForce = 0;
};

// What the garage's statistics panels show: the car model measured on the
// dyno (standing start, perfect shifts; the drift turn from its inputs to
// 179 degrees). Measuring all ten cars costs a garage's first frame some
// 100 ms, so the figures are kept here; tools/tests/roster_test.cpp measures
// them again and fails, printing the new figures, when the model moves.
struct Stats {
  float zeroTo100 = -1.0f;   // s; -1 when never reached
  float zeroTo400m = -1.0f;  // s
  float topSpeedKmh = 0.0f;
  float driftTurn = -1.0f;   // s
};

struct Car {
  // The store's ownership key (int). A kept key: players' saved stores hold
  // it, so it stays exactly as it is, whatever the car is called on screen
  // (it also names the car's object in a race, which scripts address).
  std::string_view key;
  int price = 0;         // cash; 0 for the car that is never sold
  int ownedDefault = 0;  // what a missing ownership key reads as
  std::string_view name;  // shown to the player
  Model model;
  eng::content::CarLook look;
  sounds::EngineVoice voice;
  Stats stats;
};

namespace detail {
using eng::content::rgb;
using Spoiler = eng::content::CarLook::Spoiler;

// kg, N m, limiter rpm, gear ratios, final drive, shift time (s), front
// drive share, grip, drag area (m^2), downforce, booster force (N).
inline constexpr auto kCars = std::to_array<Car>({
    // Silverback: the starter, a grand tourer in silver, squat and wide, with a
    // wing it has yet to earn.
    {.key = "gtr", .price = 0, .ownedDefault = 1, .name = "Silverback",
     .model = {1650, 420, 7200, {3.20f, 2.30f, 1.75f, 1.38f, 1.12f, 0.92f}, 5.15f, 0.42f, 0.0f, 1.05f, 0.78f, 0.05f, 3500},
     .look = {.paint = rgb(0xb9bec4), .accent = rgb(0x1c1d20), .rim = rgb(0x2a2b2e), .length = 4.7f, .width = 1.95f,
              .wheelbase = 2.78f, .roofHeight = 1.36f, .spoiler = Spoiler::Wing},
     .voice = {6, {320, 900, 2100}, 2.5f, 0.25f, 0.15f, 4200, 0.35f, 7.0f, 1000},
     .stats = {5.47098255f, 13.4976301f, 192.773544f, 1.96004486f}},
    // Bluefin: a tuner coupe in deep blue, quick off the line.
    {.key = "skyline", .price = 25000, .ownedDefault = 0, .name = "Bluefin",
     .model = {1600, 460, 7200, {3.20f, 2.30f, 1.75f, 1.38f, 1.12f, 0.92f}, 5.00f, 0.40f, 0.0f, 1.08f, 0.76f, 0.06f, 3800},
     .look = {.paint = rgb(0x1f4fa8), .accent = rgb(0x111216), .rim = rgb(0xc9ccd0), .length = 4.6f,
              .noseHeight = 0.7f, .roofHeight = 1.33f, .spoiler = Spoiler::Wing},
     .voice = {4, {280, 1100, 2600}, 2.0f, 0.35f, 0.10f, 5000, 0.10f, 6.0f, 1001},
     .stats = {5.16572809f, 13.0915403f, 198.621674f, 1.9400444f}},
    // Moonstone: a sleek coupe, pearl white with a black roof line.
    {.key = "stylish", .price = 48000, .ownedDefault = 0, .name = "Moonstone",
     .model = {1580, 510, 7200, {3.20f, 2.30f, 1.75f, 1.38f, 1.12f, 0.92f}, 4.86f, 0.38f, 0.0f, 1.12f, 0.74f, 0.07f, 4100},
     .look = {.paint = rgb(0xe8e6e1), .accent = rgb(0x17181a), .rim = rgb(0x8c9096), .roofHeight = 1.25f,
              .windscreenBase = 0.45f, .roofRear = -0.95f, .rearWindowBase = -1.6f, .spoiler = Spoiler::Lip},
     .voice = {6, {260, 780, 1900}, 2.5f, 0.20f, 0.20f, 4000, 0.05f, 5.0f, 1002},
     .stats = {4.81855297f, 12.6443043f, 204.432129f, 1.92004395f}},
    // Sundog: a pony car in amber, long hood, short deck, twin black stripes.
    {.key = "mustang", .price = 67000, .ownedDefault = 0, .name = "Sundog",
     .model = {1620, 580, 7300, {3.10f, 2.25f, 1.72f, 1.36f, 1.11f, 0.92f}, 4.71f, 0.36f, 0.0f, 1.15f, 0.72f, 0.08f, 4400},
     .look = {.paint = rgb(0xf0a21a), .accent = rgb(0x161616), .rim = rgb(0x1b1b1d), .stripes = true, .length = 4.8f,
              .beltHeight = 0.92f, .noseHeight = 0.78f, .tailHeight = 0.9f, .windscreenBase = 0.2f,
              .roofFront = -0.3f, .roofRear = -1.1f, .rearWindowBase = -1.7f, .spoiler = Spoiler::Lip,
              .hoodScoop = true},
     .voice = {8, {180, 520, 1400}, 3.0f, 0.55f, 0.60f, 3000, 0.00f, 5.0f, 1003},
     .stats = {4.22346783f, 12.2417555f, 213.723236f, 1.92004395f}},
    // Basilisk: a lime wedge, low and wide, the first car that feels dangerous.
    {.key = "limborghini", .price = 86000, .ownedDefault = 0, .name = "Basilisk",
     .model = {1550, 640, 7400, {3.10f, 2.25f, 1.72f, 1.36f, 1.11f, 0.92f}, 4.57f, 0.33f, 0.0f, 1.20f, 0.70f, 0.10f, 4700},
     .look = {.paint = rgb(0x7ac21f), .accent = rgb(0x141414), .rim = rgb(0x1e1e20), .length = 4.6f, .width = 2.02f,
              .rideHeight = 0.12f, .beltHeight = 0.78f, .noseHeight = 0.5f, .tailHeight = 0.8f, .roofHeight = 1.13f,
              .windscreenBase = 0.95f, .roofFront = 0.1f, .roofRear = -0.7f, .rearWindowBase = -1.7f,
              .roofWidth = 0.58f, .spoiler = Spoiler::Wing},
     .voice = {4, {350, 1300, 3000}, 2.2f, 0.45f, 0.15f, 5500, 0.45f, 8.0f, 1004},
     .stats = {3.92656851f, 11.7600288f, 223.228485f, 1.88004303f}},
    // Blackjack: a long, heavy muscle car in black with red stripes.
    {.key = "dodge", .price = 110000, .ownedDefault = 0, .name = "Blackjack",
     .model = {1700, 720, 7300, {3.00f, 2.20f, 1.70f, 1.35f, 1.10f, 0.91f}, 4.42f, 0.31f, 0.35f, 1.22f, 0.70f, 0.10f, 5000},
     .look = {.paint = rgb(0x16171a), .accent = rgb(0xc41e1e), .rim = rgb(0x9aa0a6), .stripes = true, .length = 5.0f,
              .width = 1.98f, .wheelbase = 3.0f, .beltHeight = 0.95f, .noseHeight = 0.85f, .tailHeight = 0.93f,
              .roofHeight = 1.38f, .windscreenBase = 0.3f, .roofFront = -0.2f, .roofRear = -1.05f,
              .rearWindowBase = -1.6f, .hoodScoop = true},
     .voice = {8, {220, 640, 1700}, 2.8f, 0.35f, 0.40f, 3600, 0.25f, 4.5f, 1005},
     .stats = {3.06279969f, 10.9420986f, 230.311356f, 1.88004303f}},
    // Maelstrom: a hypercar in storm-cloud black, slashed with electric cyan.
    {.key = "chiron", .price = 137000, .ownedDefault = 0, .name = "Maelstrom",
     .model = {1750, 900, 7400, {3.00f, 2.20f, 1.70f, 1.35f, 1.10f, 0.91f}, 4.28f, 0.28f, 0.4f, 1.28f, 0.66f, 0.12f, 5400},
     .look = {.paint = rgb(0x1e2633), .accent = rgb(0x36d6e7), .rim = rgb(0x22252b), .length = 4.55f, .width = 2.04f,
              .rideHeight = 0.11f, .beltHeight = 0.8f, .noseHeight = 0.56f, .tailHeight = 0.84f, .roofHeight = 1.17f,
              .windscreenBase = 0.8f, .roofFront = 0.0f, .roofRear = -0.8f, .rearWindowBase = -1.55f,
              .roofWidth = 0.56f, .spoiler = Spoiler::Lip},
     .voice = {10, {300, 850, 2300}, 3.2f, 0.20f, 0.20f, 5200, 0.05f, 6.0f, 1006},
     .stats = {2.76424289f, 10.3458538f, 241.345154f, 1.84004211f}},
    // Gunsmoke: a sports saloon in gunmetal with safety-orange trim.
    {.key = "bmw", .price = 175000, .ownedDefault = 0, .name = "Gunsmoke",
     .model = {1600, 900, 7400, {3.00f, 2.20f, 1.70f, 1.35f, 1.10f, 0.91f}, 4.21f, 0.26f, 0.4f, 1.32f, 0.64f, 0.13f, 5800},
     .look = {.paint = rgb(0x4a4e55), .accent = rgb(0xff7a1a), .rim = rgb(0x1e1f22), .length = 4.7f,
              .tailHeight = 0.9f, .roofHeight = 1.4f, .windscreenBase = 0.6f, .roofFront = 0.0f, .roofRear = -1.05f,
              .rearWindowBase = -1.55f},
     .voice = {8, {240, 700, 1800}, 3.0f, 0.30f, 0.35f, 4200, 0.60f, 4.0f, 1007},
     .stats = {2.59850168f, 10.0481844f, 245.337357f, 1.82004166f}},
    // Firebrand: a mid-engine coupe in racing red.
    {.key = "audi", .price = 210000, .ownedDefault = 0, .name = "Firebrand",
     .model = {1550, 1000, 7500, {2.95f, 2.18f, 1.69f, 1.35f, 1.10f, 0.91f}, 4.13f, 0.24f, 0.45f, 1.38f, 0.62f, 0.14f, 6200},
     .look = {.paint = rgb(0xb3121b), .accent = rgb(0x202124), .rim = rgb(0xb8bcc2), .length = 4.45f, .width = 1.96f,
              .rideHeight = 0.13f, .beltHeight = 0.82f, .noseHeight = 0.58f, .roofHeight = 1.22f,
              .windscreenBase = 0.7f, .roofFront = 0.05f, .roofRear = -0.75f, .rearWindowBase = -1.5f,
              .spoiler = Spoiler::Wing},
     .voice = {12, {330, 950, 2500}, 3.5f, 0.15f, 0.10f, 6000, 0.30f, 3.5f, 1008},
     .stats = {2.4650631f, 9.69576645f, 253.485779f, 1.80003929f}},
    // Dragoon: the top of the garage, a muscle car in purple with gold stripes
    // and a big wing.
    {.key = "muscle", .price = 255000, .ownedDefault = 0, .name = "Dragoon",
     .model = {1500, 1090, 7500, {2.95f, 2.18f, 1.69f, 1.35f, 1.10f, 0.91f}, 3.99f, 0.22f, 0.45f, 1.45f, 0.60f, 0.15f, 6600},
     .look = {.paint = rgb(0x5b1f8a), .accent = rgb(0xe3b23c), .rim = rgb(0xe3b23c), .stripes = true, .length = 5.0f,
              .width = 2.0f, .wheelbase = 3.0f, .wheelRadius = 0.36f, .wheelWidth = 0.3f, .beltHeight = 0.94f,
              .noseHeight = 0.8f, .tailHeight = 0.92f, .roofHeight = 1.34f, .windscreenBase = 0.25f,
              .roofFront = -0.25f, .roofRear = -1.1f, .rearWindowBase = -1.65f, .spoiler = Spoiler::Wing,
              .hoodScoop = true},
     .voice = {8, {160, 480, 1200}, 3.0f, 0.70f, 0.80f, 2800, 0.70f, 3.0f, 1009},
     .stats = {2.28638721f, 9.32307434f, 262.427307f, 1.76003265f}},
});
}  // namespace detail

inline constexpr const auto& kCars = detail::kCars;
inline constexpr int kCarCount = static_cast<int>(kCars.size());

// Every record is whole: a car left without its model, look, voice or
// figures, or sharing a key, does not compile.
constexpr bool everyRecordIsWhole() {
  for (int i = 0; i < kCarCount; ++i) {
    const Car& c = kCars[i];
    if (c.key.empty() || c.name.empty() || c.model.mass <= 0 || c.model.ratios.back() <= 0 ||
        c.model.boostForce <= 0 || c.voice.cylinders <= 0 || c.voice.brightness <= 0 || c.voice.beat == 0 ||
        c.stats.topSpeedKmh <= 0)
      return false;
    for (int j = 0; j < i; ++j)
      if (kCars[j].key == c.key) return false;
  }
  return kCarCount > 0 && kCars[0].price == 0 && kCars[0].ownedDefault == 1;
}
static_assert(everyRecordIsWhole(), "a car record is missing its model, voice or figures, or shares a key");

inline constexpr bool validIndex(int i) { return i >= 0 && i < kCarCount; }

// The garages only ever store an owned roster index; a store edited by hand
// can hold anything, and then the first car, which every player owns, races.
// Everything that asks which car races (the car chooser, the car-strength
// warning) goes through this, so they always agree.
inline constexpr int racedIndex(int stored) { return validIndex(stored) ? stored : 0; }

// The roster index of an ownership key, or -1.
constexpr int indexOf(std::string_view key) {
  for (int i = 0; i < kCarCount; ++i)
    if (kCars[i].key == key) return i;
  return -1;
}

// The roster index of a key the code names (the level table's opponents):
// a key the roster does not have stops the build.
consteval int index(std::string_view key) {
  const int i = indexOf(key);
  if (i < 0) throw "no car has this key";
  return i;
}

// The record of a roster car; a stored index out of range gives the first
// car, the one that races in its place (racedIndex).
constexpr const Car& car(int index) { return kCars[static_cast<size_t>(racedIndex(index))]; }

// The car model's parameters of a roster car; an index out of range gives car 0.
const eng::CarSpec& spec(int index);

}  // namespace roster
