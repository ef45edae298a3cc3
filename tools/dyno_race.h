#pragma once
// A single-player race on the dyno's bare road, driven the way the game's
// behaviours drive the cars, for the dyno's drift figure and the roster's
// pace tests. The player: the auto-throttle, perfect shifts, the player's
// drift at the drift point and the run back under the heading hold. The
// opponent: the automatic gearbox, the opponent's turn (full lock, no brakes)
// and the run back locked straight. The real race, with the real behaviours,
// is the balance run's (tools/balance.h).
#include "platform/vehicle/dyno_rig.h"
#include "scenes/road.h"

namespace tools {

enum class Driver { Player, Opponent };
struct RaceTrace {
  float driftStartSpeedKmh = 0.0f;
  float turnTime = -1.0f;  // from the drift to a heading past 179 degrees
  float turnEndZ = 0.0f;   // where the turn ended
  float furthestZ = 0.0f;  // the furthest the car slid
  float finishTime = -1.0f;  // from the start to the end point on the way back
  float maxHeadingError = 0.0f;  // from 180 degrees, once the heading hold has settled
  float maxLaneError = 0.0f;     // metres off the lane on the way back
};
struct RaceLayout {
  float driftZ = track::kDriftPointZ;
  float endZ = track::kEndPointZ;
};
RaceTrace runRace(const eng::CarSpec& spec, const RaceLayout& layout = {}, Driver driver = Driver::Player);

// The drift alone, from the speed the car has at the drift point.
float measureDriftTurn(const eng::CarSpec& spec, const RaceLayout& layout = {});

// Everything the garage shows: the straight-road figures and the drift turn.
eng::DynoFigures measureCar(const eng::CarSpec& spec);

}  // namespace tools
