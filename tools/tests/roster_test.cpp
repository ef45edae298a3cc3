// The roster on the dyno: order, pace, the shift window, the drift of every
// car. These run the same model a race runs, on the dyno's bare world.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/audio/sounds.h"
#include "content/meshes/car_mesh.h"
#include "platform/vehicle/car_spec.h"
#include "platform/vehicle/dyno_rig.h"
#include "scripts/state/roster.h"
#include "tools/dyno.h"
#include "tools/dyno_race.h"

namespace tools {
namespace {

using namespace eng;

struct Car {
  std::string key;
  const CarSpec& spec;
};
// The roster's cars in order, with their model parameters.
std::vector<Car> cars() {
  std::vector<Car> out;
  for (int i = 0; i < roster::kCarCount; ++i) out.push_back({std::string(roster::kCars[i].key), roster::spec(i)});
  return out;
}

// The ownership keys are kept keys, and so are the places of the cars:
// players' saved stores hold the keys ("gtr" owned) and the indices
// ("currentcar"), so a renamed car keeps its key in its place, and a new car
// comes after these ten.
TEST(Roster, TheTenFirstCarsKeepTheirKeysInTheirPlaces) {
  const std::vector<std::string> keys = {"gtr", "skyline", "stylish", "mustang", "limborghini",
                                         "dodge", "chiron", "bmw", "audi", "muscle"};
  ASSERT_GE(static_cast<size_t>(roster::kCarCount), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    const int index = static_cast<int>(i);
    EXPECT_EQ(roster::kCars[i].key, keys[i]);
    EXPECT_EQ(roster::spec(index).key, keys[i]) << "the model's parameters sit at the same index";
    EXPECT_EQ(roster::indexOf(keys[i]), index);
  }
  EXPECT_EQ(roster::indexOf("van"), -1);
  for (int stored : {-1, roster::kCarCount, 42 + roster::kCarCount}) {
    EXPECT_EQ(roster::racedIndex(stored), 0) << stored;
    EXPECT_EQ(&roster::spec(stored), &roster::spec(0)) << "a stored index out of range falls back to the first car";
  }
  EXPECT_EQ(roster::racedIndex(9), 9);
}

// Each record's look and voice are the car's own: a car given another's, or
// none (the default coupe's look), would show the same body or sound the same.
TEST(Roster, EveryCarHasALookAndAnEngineOfItsOwn) {
  for (int a = 0; a < roster::kCarCount; ++a) {
    const roster::Car& car = roster::kCars[a];
    SCOPED_TRACE(std::string(car.key));
    EXPECT_FALSE(car.look == content::CarLook{}) << "a look of its own, not the builder's default";
    const content::CarMeshes m = content::buildCarMeshes(car.look);
    EXPECT_NEAR(m.body->boundsMax.z - m.body->boundsMin.z, car.look.length + 0.2f, 0.25f);
    EXPECT_NEAR(m.glass->boundsMax.y, car.look.roofHeight, 0.01f);
    EXPECT_EQ(sounds::engineLoop(car.key, car.voice)->name(), "engine_" + std::string(car.key));
    for (int b = 0; b < a; ++b) {
      EXPECT_FALSE(car.look == roster::kCars[b].look) << "looks like " << roster::kCars[b].key;
      EXPECT_NE(sounds::engineLoop(car.key, car.voice)->samples(),
                sounds::engineLoop(roster::kCars[b].key, roster::kCars[b].voice)->samples())
          << "sounds like " << roster::kCars[b].key;
    }
  }
}

// Names of our own, each the car's own: no two cars share a name, and none
// is one of the real makes and models the garage once showed.
TEST(Roster, EveryCarHasANameOfItsOwn) {
  const char* const kNotOurs[] = {"gt-r", "gtr", "skyline", "nissan", "mustang", "ford", "dodge", "chiron", "bugatti",
                                  "bmw", "audi", "limborghini", "lamborghini"};
  for (int a = 0; a < roster::kCarCount; ++a) {
    std::string name(roster::kCars[a].name);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* word : kNotOurs) EXPECT_EQ(name.find(word), std::string::npos) << name << " holds " << word;
    for (int b = 0; b < a; ++b) EXPECT_NE(roster::kCars[a].name, roster::kCars[b].name);
  }
}

// The indices a level names by key, and a stored index out of range.
TEST(Roster, KeysFindTheirCars) {
  static_assert(roster::index("gtr") == 0);
  static_assert(roster::index("muscle") == 9);
  EXPECT_EQ(&roster::car(roster::kCarCount), &roster::kCars[0]) << "a stored index out of range races the first car";
  EXPECT_EQ(&roster::car(-1), &roster::kCars[0]);
}

TEST(Roster, EachCarIsStrictlyFasterThanTheOneBefore) {
  std::vector<DynoFigures> figures;
  std::vector<float> races;
  for (const Car& car : cars()) {
    figures.push_back(measureStraight(car.spec));
    races.push_back(runRace(car.spec).finishTime);
  }
  for (size_t i = 0; i < figures.size(); ++i) {
    SCOPED_TRACE(roster::kCars[i].key);
    const DynoFigures& f = figures[i];
    EXPECT_GT(f.zeroTo100, 2.0f);
    EXPECT_LT(f.zeroTo100, 6.0f);
    EXPECT_GT(f.topSpeedKmh, 150.0f);  // geared for a short drag: every gear is used in a race
    EXPECT_LT(f.topSpeedKmh, 400.0f);
    // From the start lights to the end point: no race of any car takes
    // more than 25 s; the fastest cars, with a real handbrake turn, still
    // take more than 15 s.
    EXPECT_GT(races[i], 15.0f) << "a race from the start to the end point";
    EXPECT_LE(races[i], 25.0f);
    if (i == 0) continue;
    const DynoFigures& slower = figures[i - 1];
    EXPECT_LT(f.zeroTo100, slower.zeroTo100);
    EXPECT_LT(f.zeroTo400m, slower.zeroTo400m);
    EXPECT_GT(f.topSpeedKmh, slower.topSpeedKmh);
    EXPECT_LT(races[i], races[i - 1] - 0.2f) << "a race apart";
  }
}

TEST(Roster, ShiftingInTheWindowIsTheFastestWayDownTheRoad) {
  const ShiftPlan early{5600.0f, 0.0f};   // the needle at 248: before the window
  const ShiftPlan late{7000.0f, 0.0f};    // at 220: past it
  const ShiftPlan limiter{9000.0f, 0.5f}; // half a second on the limiter
  for (const Car& car : cars()) {
    for (ThrottleStyle style : {ThrottleStyle::Flat, ThrottleStyle::AutoRace}) {
      SCOPED_TRACE(car.key + (style == ThrottleStyle::Flat ? " flat out" : " on the auto-throttle"));
      const float perfect = timeToDistance(car.spec, 400.0f, {}, style);
      EXPECT_LT(perfect, timeToDistance(car.spec, 400.0f, early, style));
      EXPECT_LT(perfect, timeToDistance(car.spec, 400.0f, late, style));
      EXPECT_LT(perfect + 0.2f, timeToDistance(car.spec, 400.0f, limiter, style));
      // And no shift point outside the window beats the best one inside.
      float bestIn = 1e9f, bestOut = 1e9f;
      for (float rpm = 5600.0f; rpm <= 7100.0f; rpm += 100.0f) {
        const float t = timeToDistance(car.spec, 400.0f, {rpm, 0.0f}, style);
        const bool inside = rpm > kShiftWindowLowRpm && rpm < kShiftWindowHighRpm;
        (inside ? bestIn : bestOut) = std::min(inside ? bestIn : bestOut, t);
      }
      EXPECT_LT(bestIn, bestOut);
    }
  }
}

TEST(Roster, EveryCarTurnsAtTheDriftPointAndRacesBackStraight) {
  // The turn scrubs the speed off: the car comes round near the drift point
  // (z = 560) and drives away with little roll backwards, well short of the
  // slow-motion trigger beyond it.
  constexpr float kFurthestZ = 680.0f;
  constexpr float kRollBack = 15.0f;  // m the car may still slide on once it faces back
  for (const Car& car : cars()) {
    SCOPED_TRACE(car.key);
    const RaceTrace player = runRace(car.spec);
    EXPECT_GT(player.turnTime, 0.0f);
    EXPECT_LT(player.turnTime, 4.0f) << "past 179 degrees within 4 s";
    EXPECT_LT(player.maxHeadingError, 0.3f) << "the heading hold keeps it straight";
    EXPECT_LT(player.maxLaneError, 0.01f) << "the x-position lock holds the lane";
    EXPECT_GT(player.finishTime, 0.0f);
    EXPECT_LT(player.furthestZ, kFurthestZ);
    EXPECT_LT(player.furthestZ - player.turnEndZ, kRollBack);

    const RaceTrace opponent = runRace(car.spec, {}, Driver::Opponent);
    EXPECT_GT(opponent.turnTime, 0.0f);
    EXPECT_LT(opponent.turnTime, 4.0f);
    EXPECT_GT(opponent.finishTime, 0.0f);
    EXPECT_LT(opponent.furthestZ, kFurthestZ);
    EXPECT_LT(opponent.furthestZ - opponent.turnEndZ, kRollBack);
  }
}

// The garage shows each record's figures instead of running the model for
// ten cars; they must be what the model gives. Within less than the panel's
// last shown digit (0.01 s, 1 km/h): another processor may round the long
// run a little differently. On a change of the model the message gives the
// records' new figures.
TEST(Roster, EveryRecordsFiguresAreWhatTheModelGivesOnTheDyno) {
  const std::vector<DynoFigures>& measured = rosterFigures();
  ASSERT_EQ(measured.size(), static_cast<size_t>(roster::kCarCount));
  std::string fresh;
  bool same = true;
  for (int i = 0; i < roster::kCarCount; ++i) {
    const roster::Stats& kept = roster::kCars[static_cast<size_t>(i)].stats;
    const DynoFigures& m = measured[static_cast<size_t>(i)];
    const struct {
      const char* what;
      float kept, measured, within;
    } rows[] = {
        {"0-100 km/h", kept.zeroTo100, m.zeroTo100, 0.004f},
        {"0-400 m", kept.zeroTo400m, m.zeroTo400m, 0.004f},
        {"top speed", kept.topSpeedKmh, m.topSpeedKmh, 0.4f},
        {"drift turn", kept.driftTurn, m.driftTurn, 0.004f},
    };
    for (const auto& r : rows) {
      EXPECT_NEAR(r.kept, r.measured, r.within) << roster::kCars[static_cast<size_t>(i)].key << " " << r.what;
      same = same && std::fabs(r.kept - r.measured) <= r.within;
    }
    char line[160];
    std::snprintf(line, sizeof line, "%s: .stats = {%.9gf, %.9gf, %.9gf, %.9gf}\n",
                  std::string(roster::kCars[static_cast<size_t>(i)].key).c_str(), static_cast<double>(m.zeroTo100),
                  static_cast<double>(m.zeroTo400m), static_cast<double>(m.topSpeedKmh),
                  static_cast<double>(m.driftTurn));
    fresh += line;
  }
  EXPECT_TRUE(same) << "the records' figures as the model gives them now:\n" << fresh;
}

}  // namespace
}  // namespace tools
