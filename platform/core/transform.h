#pragma once
// A transform: position, rotation and scale relative to the parent object.
//
// Axes: x right, y up, z forward. A positive rotation about y turns +z toward
// +x. Euler angles (degrees) apply z first, then x, then y, and read back in
// 0..360.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace eng {

class Object;

glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& q);  // each angle in [0, 360)
// An angle (degrees) moved toward another by the share t (clamped to 0..1) of
// the shorter way round; exactly opposite, it turns the positive way.
float lerpAngle(float from, float to, float t);

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}

  // Relative to the parent.
  const glm::vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    matrixStale_ = true;
  }
  const glm::quat& localRotation() const { return localRotation_; }
  void setLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    matrixStale_ = true;
  }
  glm::vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalEulerAngles(const glm::vec3& e) {
    localRotation_ = quatFromEuler(e);
    matrixStale_ = true;
  }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    matrixStale_ = true;
  }

  // In the world.
  glm::vec3 position() const;
  void setPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void setRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  void setEulerAngles(const glm::vec3& e) { setRotation(quatFromEuler(e)); }
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  // Kept until the position, rotation or scale changes: world positions walk
  // the parents' matrices, many times a frame.
  const glm::mat4& localMatrix() const;
  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const;
  glm::vec3 transformPoint(const glm::vec3& p) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 transformDirection(const glm::vec3& d) const { return rotation() * d; }

  void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
  // Turns by Euler angles in local space (z, x, then y).
  void rotate(const glm::vec3& degrees) { setLocalRotation(localRotation_ * quatFromEuler(degrees)); }
  // Turns so that forward points at the target, up kept near world up.
  void lookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  Object& object() const { return owner_; }

 private:
  Object& owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  mutable glm::mat4 localMatrix_{1.0f};
  mutable bool matrixStale_ = true;
};

}  // namespace eng
