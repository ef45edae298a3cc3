#pragma once
// Plain mesh data shared by the renderer and the physics: vertex positions,
// normals and colours, triangle indices and the bounds. Shared assets are held
// through shared_ptr<const MeshData>; an object that wants to change its mesh
// (a crash dent) asks its MeshFilter for its own copy first.
//
// Kept header-only and free of GL or Bullet so both sides can include it.
#include <cstdint>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace eng {

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;  // one per position, or empty
  std::vector<glm::vec4> colors;   // one per position, or empty (white)
  std::vector<uint32_t> indices;   // triangles, three per face
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};

  // Bumped by every writer through touch(), so a renderer or a collider can
  // tell that its uploaded copy is stale without comparing vertices.
  uint64_t version = 0;
  void touch() { ++version; }

  // Axis-aligned bounds of the positions; zero when there are none.
  void recomputeBounds() {
    if (positions.empty()) {
      boundsMin = boundsMax = glm::vec3(0.0f);
      return;
    }
    boundsMin = boundsMax = positions[0];
    for (const glm::vec3& p : positions) {
      boundsMin = glm::min(boundsMin, p);
      boundsMax = glm::max(boundsMax, p);
    }
  }

  // Smooth vertex normals: the area-weighted sum of the faces around each
  // vertex. Triangles with an index out of range are skipped.
  void recomputeNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    const size_t n = positions.size();
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
      const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
      if (a >= n || b >= n || c >= n) continue;
      const glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
      normals[a] += face;
      normals[b] += face;
      normals[c] += face;
    }
    for (glm::vec3& v : normals) {
      const float len = glm::length(v);
      v = len > 1e-12f ? v / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
  }

  size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace eng
