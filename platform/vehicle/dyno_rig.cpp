#include "platform/vehicle/dyno_rig.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/physics/bullet_world.h"

namespace eng {

namespace {

constexpr float kOnLimiterRpm = 100.0f;  // this close, the needle sits on the limiter
constexpr float kSettleTime = 0.5f;      // s on the springs before a run starts
constexpr float kTopSpeedLimit = 240.0f; // s: no car takes longer to reach its top speed
constexpr float kTopSpeedWindow = 4.0f;  // s over which a top speed must hold
constexpr float kTopSpeedGain = 0.3f;    // km/h: gained over the window, it counts as held
// The game's auto-throttle eases the pedal up by 1.5 x frame time per 60 Hz
// frame; over one 0.02 s step at 60 frames a second that closes this share
// of the gap to full throttle.
const float kAutoRaceStepShare = 1.0f - std::pow(1.0f - 1.5f / 60.0f, DynoRig::kStep * 60.0f);

// The drift, as the player's drift behaviour runs it.
constexpr float kSecondPhaseDelay = 1.0f;  // s before the auto-throttle pulls again
constexpr float kTurnEndHeading = 179.0f;
constexpr float kHoldHigh = 180.15f, kHoldLow = 179.85f, kHoldSteer = 0.05f;
// The opponent's turn.
constexpr float kOpponentSecondPhaseDelay = 1.5f;
constexpr float kOpponentTurnEndHeading = 179.25f;

}  // namespace

DynoRig::DynoRig(const CarSpec& spec) : model_(spec), world_(std::make_unique<BulletWorld>()) {
  ground_ = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
  groundObject_ = std::make_unique<btCollisionObject>();
  groundObject_->setCollisionShape(ground_.get());
  world_->world().addCollisionObject(groundObject_.get());

  // The body as VehicleController sets it up: the box of addVehicle, the
  // model's mass, centre of mass and inertia, no damping of Bullet's own.
  const CarSpec& s = model_.spec();
  const glm::vec3 com = model_.centerOfMass();
  box_ = std::make_unique<btBoxShape>(toBt(s.bodySize * 0.5f));
  shape_ = std::make_unique<btCompoundShape>(false, 1);
  const glm::vec3 boxCentre(0.0f, 0.2f + s.bodySize.y * 0.5f, 0.0f);
  shape_->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(boxCentre - com)), box_.get());
  btRigidBody::btRigidBodyConstructionInfo info(model_.mass(), nullptr, shape_.get(), toBt(model_.inertia()));
  info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), toBt(com));
  body_ = std::make_unique<btRigidBody>(info);
  body_->setActivationState(DISABLE_DEACTIVATION);
  body_->setDamping(0, 0);
  world_->world().addRigidBody(body_.get());
  setLocks(true, true);
}

DynoRig::~DynoRig() {
  world_->world().removeRigidBody(body_.get());
  world_->world().removeCollisionObject(groundObject_.get());
}

void DynoRig::setLocks(bool xPosition, bool yRotation) {
  const btVector3 lin(xPosition ? 0 : 1, 1, 1), ang(1, yRotation ? 0 : 1, 1);
  body_->setLinearFactor(lin);
  body_->setAngularFactor(ang);
  body_->setLinearVelocity(body_->getLinearVelocity() * lin);
  body_->setAngularVelocity(body_->getAngularVelocity() * ang);
}

glm::vec3 DynoRig::position() const {
  const btTransform& t = body_->getCenterOfMassTransform();
  return toGlm(t.getOrigin() - t.getBasis() * toBt(model_.centerOfMass()));
}

glm::vec3 DynoRig::velocity() const { return toGlm(body_->getLinearVelocity()); }

float DynoRig::headingDeg() const { return heading_; }

float DynoRig::yawRateDeg() const { return glm::degrees(static_cast<float>(body_->getAngularVelocity().y())); }

void DynoRig::driverStep() {
  VehicleModel& m = model_;
  if (driverShifts && !m.autoGearbox && !m.shifting() && m.gear() < m.spec().topGear()) {
    const bool limiter = m.rpm() >= m.spec().limiterRpm - kOnLimiterRpm;
    onLimiter_ = limiter ? onLimiter_ + kStep : 0.0f;
    const bool due = shifts.shiftRpm <= m.spec().limiterRpm ? m.rpm() >= shifts.shiftRpm
                                                            : (limiter && onLimiter_ >= shifts.limiterHold);
    if (due) m.shiftUp();
  }
  if (!driverThrottle) return;
  if (throttleStyle == ThrottleStyle::Flat) m.throttle = 1.0f;
  else if (m.shifting()) m.throttle = 0.0f;
  else m.throttle += (1.0f - m.throttle) * kAutoRaceStepShare;
}

void DynoRig::step() {
  driverStep();
  model_.step(*body_, world_->world(), -1, kStep);
  world_->step(kStep);
  time_ += kStep;
  const btVector3 f = body_->getWorldTransform().getBasis().getColumn(2);
  const float raw = glm::degrees(std::atan2(static_cast<float>(f.x()), static_cast<float>(f.z())));
  float delta = raw - lastRawHeading_;
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  heading_ += delta;
  lastRawHeading_ = raw;
}

// ---- measurements ------------------------------------------------------------

namespace {

// When, within the step that ended at t, a value going from `before` to
// `after` passed `mark`: the figures are finer than the 0.02 s step.
float crossing(float t, float before, float after, float mark) {
  if (after <= before) return t;
  return t - DynoRig::kStep * (after - mark) / (after - before);
}

// Lets the car settle on its springs, then starts the clock.
void settle(DynoRig& rig) {
  rig.driverThrottle = false;
  rig.model().throttle = 0.0f;
  for (float t = 0.0f; t < kSettleTime; t += DynoRig::kStep) rig.step();
  rig.driverThrottle = true;
}

}  // namespace

DynoFigures measureStraight(const CarSpec& spec, const ShiftPlan& plan) {
  DynoRig rig(spec);
  rig.shifts = plan;
  settle(rig);
  const float t0 = rig.time();
  const float z0 = rig.position().z;
  DynoFigures f;
  float best = 0.0f, bestAt = 0.0f;
  float lastKmh = 0.0f, lastZ = 0.0f;
  while (rig.time() - t0 < kTopSpeedLimit) {
    rig.step();
    const float t = rig.time() - t0;
    const float kmh = rig.model().speedKmh();
    const float z = rig.position().z - z0;
    if (f.zeroTo100 < 0.0f && kmh >= 100.0f) f.zeroTo100 = crossing(t, lastKmh, kmh, 100.0f);
    if (f.zeroTo400m < 0.0f && z >= 400.0f) f.zeroTo400m = crossing(t, lastZ, z, 400.0f);
    lastKmh = kmh;
    lastZ = z;
    if (kmh > best + kTopSpeedGain) {
      best = kmh;
      bestAt = t;
    }
    f.topSpeedKmh = std::max(f.topSpeedKmh, kmh);
    if (t - bestAt > kTopSpeedWindow && rig.model().gear() == spec.topGear()) break;
  }
  return f;
}

float timeToDistance(const CarSpec& spec, float metres, const ShiftPlan& plan, ThrottleStyle style) {
  DynoRig rig(spec);
  rig.shifts = plan;
  rig.throttleStyle = style;
  settle(rig);
  const float t0 = rig.time();
  const float z0 = rig.position().z;
  float lastZ = 0.0f;
  while (rig.time() - t0 < kTopSpeedLimit) {
    rig.step();
    const float z = rig.position().z - z0;
    if (z >= metres) return crossing(rig.time() - t0, lastZ, z, metres);
    lastZ = z;
  }
  return -1.0f;
}

RaceTrace runRace(const CarSpec& spec, const RaceLayout& layout, Driver driver) {
  const bool player = driver == Driver::Player;
  DynoRig rig(spec);
  rig.throttleStyle = ThrottleStyle::AutoRace;
  settle(rig);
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
  while (rig.position().z < layout.driftZ && rig.time() - t0 < kTopSpeedLimit) rig.step();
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
  while (rig.position().z > layout.endZ && rig.time() - t0 < kTopSpeedLimit) {
    const float heading = heading360();
    if (player) {
      if (heading > kHoldHigh) m.steer = -kHoldSteer;
      else if (heading < kHoldLow) m.steer = kHoldSteer;
      else if (heading > kHoldLow && heading < kHoldHigh) m.steer = 0.0f;
    }
    rig.step();
    trace.furthestZ = std::max(trace.furthestZ, rig.position().z);
    trace.maxLaneError = std::max(trace.maxLaneError, std::abs(rig.position().x - x0));
    if (rig.time() - back > 3.0f) trace.maxHeadingError = std::max(trace.maxHeadingError, std::abs(heading - 180.0f));
  }
  if (rig.position().z <= layout.endZ) trace.finishTime = rig.time() - t0;
  return trace;
}

float measureDriftTurn(const CarSpec& spec, const RaceLayout& layout) { return runRace(spec, layout).turnTime; }

DynoFigures measureCar(const CarSpec& spec) {
  DynoFigures f = measureStraight(spec);
  f.driftTurn = measureDriftTurn(spec);
  return f;
}

}  // namespace eng
