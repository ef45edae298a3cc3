/*
 * Keeps one Bullet body in step with the component's public fields. Creation builds the body and
 * an empty compound shape, and enabling and disabling only register it with the engine's physics
 * world or take it out. Field edits are noticed by comparing each field with an applied copy, and
 * are pushed to Bullet when the world calls applyProperties; mass, centre of mass and inertia wait
 * for a rebuild instead. Velocities and forces skip that path and act directly on the body, so
 * before creation they do nothing.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>

#include <glm/trigonometric.hpp>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_world.h"

namespace eng {

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() = default;

void Rigidbody::describe(Describer& d) {
  d.field("mass", mass);
  d.field("drag", drag);
  d.field("angularDrag", angularDrag);
  d.field("useGravity", useGravity);
  d.field("isKinematic", isKinematic);
  d.field("constraints", constraints);
  // A value of any other type is refused by returning false, and the velocity stays as it was.
  d.field("velocity", FieldRef{[this]() -> Value { return velocity(); },
                               [this](const Value& v) {
                                 if (auto* p = std::get_if<glm::vec3>(&v)) setVelocity(*p);
                                 return std::holds_alternative<glm::vec3>(v);
                               }});
}

void Rigidbody::created() {
  // The body keeps a raw pointer to this shape, so the shape is made first; being declared before
  // body_, it is also destroyed after it.
  compound_ = std::make_unique<btCompoundShape>(false, 4);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound_.get(), btVector3(1, 1, 1));
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(this);
  // Few bodies and cars that wait on the start line: sleeping would only
  // make a parked car miss its first throttle.
  body_->setActivationState(DISABLE_DEACTIVATION);
  // Bullet places a body by its centre of mass, not by the object's origin, so the local offset is
  // rotated and added. An unrotated object at (0, 2, 0) with centre (0, -0.5, 0) gets its body at
  // (0, 1.5, 0).
  const glm::quat r = transform().rotation();
  body_->setWorldTransform(btTransform(toBt(r), toBt(transform().position() + r * centerOfMass)));
}

void Rigidbody::enabled() { PhysicsWorld::of(engine()).add(*this); }

// Uses find rather than of, so that switching off a body never creates a world.
void Rigidbody::disabled() {
  if (auto* w = PhysicsWorld::find(engine())) w->remove(*this);
}

void Rigidbody::destroyed() {
  if (auto* w = PhysicsWorld::find(engine())) w->remove(*this);
}

void Rigidbody::setConstraint(int flag, bool on) {
  constraints = on ? (constraints | flag) : (constraints & ~flag);
  applyLocks();
}

// Locks map to Bullet's linear and angular factors, which act along the world
// axes. A new lock also zeroes the motion it forbids, so a car locked
// mid-spin stops turning at once.
void Rigidbody::applyLocks() {
  // The applied copy starts at -1, which no combination of the flags equals, so the first call
  // with a body goes through.
  if (!body_ || appliedConstraints_ == constraints) return;
  const btVector3 lin(hasConstraint(kFreezePositionX) ? 0 : 1, hasConstraint(kFreezePositionY) ? 0 : 1,
                      hasConstraint(kFreezePositionZ) ? 0 : 1);
  const btVector3 ang(hasConstraint(kFreezeRotationX) ? 0 : 1, hasConstraint(kFreezeRotationY) ? 0 : 1,
                      hasConstraint(kFreezeRotationZ) ? 0 : 1);
  body_->setLinearFactor(lin);
  body_->setAngularFactor(ang);
  // The factors are 0 or 1 per axis: with x locked, (3, 0, 5) becomes (0, 0, 5). Unlocking later
  // does not bring the lost speed back.
  body_->setLinearVelocity(body_->getLinearVelocity() * lin);
  body_->setAngularVelocity(body_->getAngularVelocity() * ang);
  appliedConstraints_ = constraints;
}

// Applies the fields that changed since the last step. Mass and centre of
// mass change the compound too, so they go through the world's rebuild.
void Rigidbody::applyProperties(const btVector3& gravity) {
  if (!body_) return;
  applyLocks();
  // The raw values are remembered, not the clamped ones, so a drag of 2 is applied once as 1 and
  // not again each step.
  if (drag != appliedDrag_ || angularDrag != appliedAngularDrag_) {
    body_->setDamping(std::clamp(drag, 0.0f, 1.0f), std::clamp(angularDrag, 0.0f, 1.0f));
    appliedDrag_ = drag;
    appliedAngularDrag_ = angularDrag;
  }
  const int flags = (isKinematic ? 1 : 0) | (useGravity ? 2 : 0);
  if (flags != appliedFlags_) {
    int cf = body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (isKinematic) cf |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body_->setCollisionFlags(cf);
    // Without this flag Bullet would give the body the world's gravity whenever it is added or the
    // world's gravity is set.
    body_->setFlags((body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY) | (useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY));
    body_->setGravity(useGravity && !isKinematic ? gravity : btVector3(0, 0, 0));
    appliedFlags_ = flags;
  }
}

glm::vec3 Rigidbody::velocity() const { return body_ ? toGlm(body_->getLinearVelocity()) : glm::vec3(0.0f); }

void Rigidbody::setVelocity(const glm::vec3& v) {
  // Multiplying by the factor keeps a caller from setting a locked axis in motion.
  if (body_) body_->setLinearVelocity(toBt(v) * body_->getLinearFactor());
}

glm::vec3 Rigidbody::angularVelocity() const {
  return body_ ? glm::degrees(toGlm(body_->getAngularVelocity())) : glm::vec3(0.0f);
}

void Rigidbody::setAngularVelocity(const glm::vec3& degPerSecond) {
  if (body_) body_->setAngularVelocity(toBt(glm::radians(degPerSecond)) * body_->getAngularFactor());
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
  return body_ ? toGlm(body_->getCenterOfMassPosition()) : transform().position();
}

glm::vec3 Rigidbody::pointVelocity(const glm::vec3& worldPoint) const {
  if (!body_) return glm::vec3(0.0f);
  // Despite its name, the Bullet call takes an offset from the centre of mass in world axes and
  // adds spin cross offset to the linear velocity. A body turning at 2 rad/s about y gives (6, 0,
  // 0) at offset (0, 0, 3).
  return toGlm(body_->getVelocityInLocalPoint(toBt(worldPoint) - body_->getCenterOfMassPosition()));
}

void Rigidbody::addForce(const glm::vec3& f, ForceMode mode) {
  if (!body_ || isKinematic) return;
  const btVector3 v = toBt(f);
  switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(v); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(v); break;
    // Bullet divides by mass, so multiplying first makes the result independent of it: 2 m/s^2 on
    // 1200 kg is passed as 2400 N.
    case ForceMode::Acceleration: body_->applyCentralForce(v * mass); break;
    case ForceMode::VelocityChange: body_->applyCentralImpulse(v * mass); break;
  }
}

void Rigidbody::addForceAtPosition(const glm::vec3& f, const glm::vec3& worldPoint, ForceMode mode) {
  if (!body_ || isKinematic) return;
  const btVector3 rel = toBt(worldPoint) - body_->getCenterOfMassPosition();
  const btVector3 v = toBt(f);
  switch (mode) {
    case ForceMode::Force: body_->applyForce(v, rel); break;
    case ForceMode::Impulse: body_->applyImpulse(v, rel); break;
    case ForceMode::Acceleration: body_->applyForce(v * mass, rel); break;
    case ForceMode::VelocityChange: body_->applyImpulse(v * mass, rel); break;
  }
}

void Rigidbody::addTorque(const glm::vec3& t, ForceMode mode) {
  if (!body_ || isKinematic) return;
  const btVector3 v = toBt(t);
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) body_->applyTorque(v);
  else body_->applyTorqueImpulse(v);
}

glm::vec3 Rigidbody::inertiaTensor() const {
  if (!body_) return inertia_;
  const btVector3 inv = body_->getInvInertiaDiagLocal();
  // Bullet stores inverses, where 0 means the axis cannot be turned; that is reported as 0 instead
  // of dividing by zero.
  auto inverse = [](btScalar x) { return x > 0 ? 1.0f / static_cast<float>(x) : 0.0f; };
  return glm::vec3(inverse(inv.x()), inverse(inv.y()), inverse(inv.z()));
}

void Rigidbody::setInertiaTensor(const glm::vec3& diagonal) {
  inertia_ = diagonal;
  customInertia_ = true;
  rebuild_ = true;  // the mass properties are set again before the next step
}

}  // namespace eng
