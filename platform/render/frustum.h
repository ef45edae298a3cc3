#pragma once
// View-frustum culling: the six planes of a view-projection and a test of a
// box against them. Conservative: a box may be kept that is just outside a
// corner, never dropped while visible.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace eng {

// The world-aligned box around a box of local bounds placed by a matrix.
struct WorldBox {
  glm::vec3 center;
  glm::vec3 halfExtent;
  // How far a point is from the box (0 inside it).
  float distanceTo(const glm::vec3& p) const;
};
WorldBox worldBox(const glm::vec3& localMin, const glm::vec3& localMax, const glm::mat4& localToWorld);

class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProjection);

  // A box given by its local bounds and the matrix placing it in the world.
  bool intersects(const glm::vec3& localMin, const glm::vec3& localMax, const glm::mat4& localToWorld) const;
  bool intersectsWorldBox(const glm::vec3& center, const glm::vec3& halfExtent) const;

 private:
  glm::vec4 planes_[6];  // inside where dot(plane.xyz, p) + plane.w >= 0
};

}  // namespace eng
