#pragma once
// View-frustum culling: the six planes of a view-projection and a test of a
// box against them. Conservative: a box may be kept that is just outside a
// corner, never dropped while visible.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace eng {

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
