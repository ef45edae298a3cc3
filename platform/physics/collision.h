#pragma once
// What a collision callback receives. Each side of a collision gets its own
// view: `collider` is always the other one, and contact normals point from
// the other collider toward the receiver (out of the surface that was struck).
#include <vector>

#include <glm/vec3.hpp>

namespace eng {

class Collider;
class Rigidbody;
class Object;

struct ContactPoint {
  glm::vec3 point{0.0f};   // on the other collider's surface, world space
  glm::vec3 normal{0.0f};  // unit, from the other collider toward this one
  float separation = 0.0f; // negative while the two overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;    // the collider struck (the other one)
  Rigidbody* rigidbody = nullptr;  // its body, or null for a static collider
  std::vector<ContactPoint> contacts;
  glm::vec3 relativeVelocity{0.0f};  // this body's velocity minus the other's

  Object& object() const;  // the struck collider's object
};

}  // namespace eng
