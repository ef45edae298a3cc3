/*
 * Takes six clip planes from a view-projection matrix and drops boxes that lie wholly behind one
 * of them. Local boxes are first wrapped in a world-aligned box, so one centre and half-extent
 * test serves both kinds.
 */
#include "platform/render/frustum.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace eng {

Frustum::Frustum(const glm::mat4& m) {
  // Gribb-Hartmann: each plane is the fourth row plus or minus another row.
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes_[0] = row3 + row0;
  planes_[1] = row3 - row0;
  planes_[2] = row3 + row1;
  planes_[3] = row3 - row1;
  // Near and far as row3 plus and minus row2 fit OpenGL's clip depth of -w..w.
  planes_[4] = row3 + row2;
  planes_[5] = row3 - row2;
  for (glm::vec4& p : planes_) {
    const float len = glm::length(glm::vec3(p));
    if (len > 1e-12f) p /= len;
  }
}

bool Frustum::intersectsWorldBox(const glm::vec3& c, const glm::vec3& e) const {
  for (const glm::vec4& p : planes_) {
    // The box's reach along the plane normal. With reach 2, a centre 1 behind the plane is kept
    // and one 3 behind is dropped.
    const float r = e.x * std::fabs(p.x) + e.y * std::fabs(p.y) + e.z * std::fabs(p.z);
    if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
  }
  return true;
}

WorldBox worldBox(const glm::vec3& localMin, const glm::vec3& localMax, const glm::mat4& m) {
  // The centre moved, the extents through the absolute values of the matrix.
  const glm::vec3 c = 0.5f * (localMin + localMax);
  const glm::vec3 e = 0.5f * (localMax - localMin);
  WorldBox box{glm::vec3(m * glm::vec4(c, 1.0f)), glm::vec3(0.0f)};
  // Absolute values stop rotated axes from cancelling: half extents of 1 turned by 45 degrees
  // about z grow to about 1.41 in x and y.
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) box.halfExtent[row] += std::fabs(m[col][row]) * e[col];
  return box;
}

float WorldBox::distanceTo(const glm::vec3& p) const {
  const glm::vec3 outside = glm::max(glm::abs(p - center) - halfExtent, glm::vec3(0.0f));
  return glm::length(outside);
}

bool Frustum::intersects(const glm::vec3& localMin, const glm::vec3& localMax, const glm::mat4& m) const {
  const WorldBox box = worldBox(localMin, localMax, m);
  return intersectsWorldBox(box.center, box.halfExtent);
}

}  // namespace eng
