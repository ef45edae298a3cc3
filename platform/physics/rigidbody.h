#pragma once
// A rigid body: the object moves under gravity, forces and collisions, with
// the colliders on it and on its children as its shape. The body's pose is
// written to the transform after every physics step; moving the transform
// from anywhere else teleports the body there (keeping its velocity).
//
// Fields take effect at the next physics step. Velocities and forces act at
// once. Angular quantities are in degrees (per second).
#include <cstdint>
#include <vector>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"

class btRigidBody;
class btCompoundShape;
class btVector3;

namespace eng {

class Collider;
class PhysicsWorld;

// Constraint locks, as flags. Locks act along the world axes: the x-position
// lock stops all motion along x, the y-rotation lock all turning about the
// vertical.
enum RigidbodyConstraints : int {
  kFreeAll = 0,
  kFreezePositionX = 1 << 1,
  kFreezePositionY = 1 << 2,
  kFreezePositionZ = 1 << 3,
  kFreezeRotationX = 1 << 4,
  kFreezeRotationY = 1 << 5,
  kFreezeRotationZ = 1 << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

class Rigidbody : public Behaviour {
  ENG_BEHAVIOUR(Rigidbody)

 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass = 1.0f;            // kg
  float drag = 0.0f;            // linear damping per second
  float angularDrag = 0.05f;    // angular damping per second
  bool useGravity = true;
  bool isKinematic = false;     // moved only through its transform
  glm::vec3 centerOfMass{0.0f}; // in the object's local axes
  int layer = 0;                // collision layer, see PhysicsWorld::setLayersCollide
  int constraints = kFreeAll;   // RigidbodyConstraints flags

  void describe(Describer& d) override;

  // Locks; the flags read and write `constraints`, setting a lock also stops
  // the motion it forbids.
  bool hasConstraint(int flag) const { return (constraints & flag) != 0; }
  void setConstraint(int flag, bool on);

  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;  // degrees per second, world axes
  void setAngularVelocity(const glm::vec3& degPerSecond);
  glm::vec3 worldCenterOfMass() const;
  glm::vec3 pointVelocity(const glm::vec3& worldPoint) const;

  void addForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(const glm::vec3& f, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void addTorque(const glm::vec3& t, ForceMode mode = ForceMode::Force);  // N m, world axes

  // The inertia tensor along the body's principal (local) axes, kg m^2. By
  // default it follows from the colliders; setting it keeps it fixed.
  glm::vec3 inertiaTensor() const;
  void setInertiaTensor(const glm::vec3& diagonal);

  // For the vehicle package, which applies its tyre forces straight to the
  // Bullet body. Exists from creation on.
  btRigidBody* bulletBody() const { return body_.get(); }
  bool inWorld() const { return inWorld_; }

  void created() override;
  void enabled() override;
  void disabled() override;
  void destroyed() override;

 private:
  friend class PhysicsWorld;
  void applyProperties(const btVector3& gravity);
  bool needsRebuild() const {
    return rebuild_ || mass != appliedMass_ || centerOfMass != appliedCenter_ || isKinematic != appliedKinematic_;
  }
  void applyLocks();

  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  std::vector<Collider*> colliders_;  // the compound's children, in order
  bool inWorld_ = false;
  bool registered_ = false;
  bool rebuild_ = true;  // the compound or the mass properties must be made again
  uint64_t id_ = 0;
  // What was last applied to the Bullet body, to notice field changes.
  float appliedMass_ = -1.0f;
  float appliedDrag_ = -1.0f, appliedAngularDrag_ = -1.0f;
  int appliedConstraints_ = -1;
  int appliedFlags_ = -1;  // kinematic and gravity
  bool appliedKinematic_ = false;
  glm::vec3 appliedCenter_{0.0f};
  bool customInertia_ = false;
  glm::vec3 inertia_{1.0f};
  // The transform as the last step wrote it; any other value means someone
  // moved the object.
  glm::vec3 lastPos_{0.0f};
  glm::quat lastRot_{1.0f, 0.0f, 0.0f, 0.0f};
  bool poseKnown_ = false;
  glm::vec3 velocityBefore_{0.0f};  // at the start of the last step, for collision reports
};

}  // namespace eng
