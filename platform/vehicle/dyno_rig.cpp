#include "platform/vehicle/dyno_rig.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/physics/bullet_world.h"

namespace eng {

namespace {

constexpr float kOnLimiterRpm = 100.0f;  // this close, the needle sits on the limiter
constexpr float kSettleTime = 0.5f;      // s on the springs before a run starts
constexpr float kTopSpeedWindow = 4.0f;  // s over which a top speed must hold
constexpr float kTopSpeedGain = 0.3f;    // km/h: gained over the window, it counts as held
// The game's auto-throttle eases the pedal up by 1.5 x frame time per 60 Hz
// frame; over one 0.02 s step at 60 frames a second that closes this share
// of the gap to full throttle.
const float kAutoRaceStepShare = 1.0f - std::pow(1.0f - 1.5f / 60.0f, DynoRig::kStep * 60.0f);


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

}  // namespace

void settle(DynoRig& rig) {
  rig.driverThrottle = false;
  rig.model().throttle = 0.0f;
  for (float t = 0.0f; t < kSettleTime; t += DynoRig::kStep) rig.step();
  rig.driverThrottle = true;
}

DynoFigures measureStraight(const CarSpec& spec, const ShiftPlan& plan) {
  DynoRig rig(spec);
  rig.shifts = plan;
  settle(rig);
  const float t0 = rig.time();
  const float z0 = rig.position().z;
  DynoFigures f;
  float best = 0.0f, bestAt = 0.0f;
  float lastKmh = 0.0f, lastZ = 0.0f;
  while (rig.time() - t0 < kDynoTimeLimit) {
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
  while (rig.time() - t0 < kDynoTimeLimit) {
    rig.step();
    const float z = rig.position().z - z0;
    if (z >= metres) return crossing(rig.time() - t0, lastZ, z, metres);
    lastZ = z;
  }
  return -1.0f;
}

}  // namespace eng
