#include "tools/dyno_race.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_world.h"
#include "scripts/race/drifting.h"
#include "scripts/race/opponent_drifting.h"

namespace tools {

using eng::DynoRig;
using eng::HandlingPreset;
using eng::ThrottleStyle;
using eng::VehicleModel;

namespace {

// The player's drift, as the drift behaviour runs it.
constexpr float kSecondPhaseDelay = Drifting::kSecondPhaseDelay;  // s before the auto-throttle pulls again
constexpr float kTurnEndHeading = Drifting::kTurnEndsAbove;
// The opponent's turn is the opponent's behaviour's own.
constexpr float kOpponentSecondPhaseDelay = OpponentDrifting::kSecondPhaseDelay;
constexpr float kOpponentTurnEndHeading = OpponentDrifting::kStraightenAbove;

}  // namespace

RaceTrace runRace(const eng::CarSpec& spec, const RaceLayout& layout, Driver driver) {
  const bool player = driver == Driver::Player;
  DynoRig rig(spec);
  rig.throttleStyle = ThrottleStyle::AutoRace;
  eng::settle(rig);
  VehicleModel& m = rig.model();
  m.setHandling(HandlingPreset::Fun);
  m.autoGearbox = !player;
  rig.driverShifts = player;
  const float t0 = rig.time();
  const float x0 = rig.position().x;
  RaceTrace trace;
  m.throttle = 0.0f;
  auto heading360 = [&rig] { return std::fmod(std::fmod(rig.headingDeg(), 360.0f) + 360.0f, 360.0f); };

  // Out to the drift point.
  while (rig.position().z < layout.driftZ && rig.time() - t0 < eng::kDynoTimeLimit) rig.step();
  trace.driftStartSpeedKmh = m.speedKmh();

  // The turn. The player's: full lock, first gear, brakes and handbrake,
  // SemiArcade, no drive for a second. The opponent's: full lock, first
  // gear, no brakes and no drive for 1.5 s, its preset unchanged.
  const float drift = rig.time();
  rig.setLocks(true, false);
  m.steer = 1.0f;
  m.setGear(0);
  m.throttle = 0.0f;
  m.autoGearbox = false;
  if (player) m.setHandling(HandlingPreset::SemiArcade);
  rig.driverThrottle = false;
  rig.driverShifts = false;
  const float secondPhaseDelay = player ? kSecondPhaseDelay : kOpponentSecondPhaseDelay;
  const float turnEnd = player ? kTurnEndHeading : kOpponentTurnEndHeading;
  bool secondPhase = false;
  for (;;) {
    if (player) {
      m.brake = 1.0f;
      m.handbrake = 1.0f;
    }
    rig.step();
    trace.furthestZ = std::max(trace.furthestZ, rig.position().z);
    const float since = rig.time() - drift;
    if (trace.turnTime < 0.0f && rig.headingDeg() > kTurnEndHeading) trace.turnTime = since;
    if (!secondPhase && since >= secondPhaseDelay) {
      secondPhase = true;
      rig.driverThrottle = true;  // the auto-throttle pulls again (the player's brakes stay on)
      m.autoGearbox = !player;
    }
    if (secondPhase && heading360() > turnEnd) break;
    if (since > 30.0f) return trace;  // never turned
  }
  trace.turnEndZ = rig.position().z;

  // The run back. The player's lane is locked and the heading held by small
  // corrections; the opponent is put straight and locked on course.
  m.steer = 0.0f;
  if (player) {
    rig.setLocks(true, false);
    m.setHandling(HandlingPreset::Fun);
    m.throttle = 1.0f;
    m.brake = 0.0f;
    m.handbrake = 0.0f;
    rig.driverShifts = true;
  } else {
    btTransform t = rig.body().getWorldTransform();
    t.setBasis(btMatrix3x3(btQuaternion(btVector3(0, 1, 0), SIMD_PI)));
    rig.body().setWorldTransform(t);
    rig.setLocks(true, true);
  }
  const float back = rig.time();
  while (rig.position().z > layout.endZ && rig.time() - t0 < eng::kDynoTimeLimit) {
    const float heading = heading360();
    if (player) m.steer = Drifting::holdSteer(heading, m.steer);
    rig.step();
    trace.furthestZ = std::max(trace.furthestZ, rig.position().z);
    trace.maxLaneError = std::max(trace.maxLaneError, std::abs(rig.position().x - x0));
    if (rig.time() - back > 3.0f) trace.maxHeadingError = std::max(trace.maxHeadingError, std::abs(heading - 180.0f));
  }
  if (rig.position().z <= layout.endZ) trace.finishTime = rig.time() - t0;
  return trace;
}

float measureDriftTurn(const eng::CarSpec& spec, const RaceLayout& layout) { return runRace(spec, layout).turnTime; }

eng::DynoFigures measureCar(const eng::CarSpec& spec) {
  eng::DynoFigures f = eng::measureStraight(spec);
  f.driftTurn = measureDriftTurn(spec);
  return f;
}

}  // namespace tools
