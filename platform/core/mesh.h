#pragma once
// Plain mesh data shared by the renderer and the physics: vertex positions,
// normals and colours, triangle indices and the bounds. Shared assets are held
// through shared_ptr<const MeshData>; an object that wants to change its mesh
// (a crash dent) asks its MeshFilter for its own copy first.
//
// MeshFilter is the component that gives an object its mesh. Both are kept
// header-only and free of GL or Bullet so the renderer and the physics can
// include them without depending on each other.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/behaviour.h"

namespace eng {

// A vertex colour as the GPU takes it: four bytes, 0-255 for 0-1. A level's
// scenery has hundreds of thousands of vertices; floats would be four times
// the memory for no visible difference.
struct Rgba8 {
  uint8_t r = 255, g = 255, b = 255, a = 255;

  static uint8_t byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
  static Rgba8 from(const glm::vec4& c) { return {byte(c.x), byte(c.y), byte(c.z), byte(c.w)}; }
  glm::vec4 vec4() const { return glm::vec4(r, g, b, a) / 255.0f; }
  bool operator==(const Rgba8&) const = default;
};

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;  // one per position, or empty
  std::vector<Rgba8> colors;       // one per position, or empty (white)
  std::vector<uint32_t> indices;   // triangles, three per face
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};

  // Set by a maker whose mesh nothing reads on the CPU once it is drawn: no
  // collider, no dents, never appended into another mesh. The renderer then
  // frees the positions, normals, colours and indices as soon as it holds
  // the GPU copy (releaseArrays), keeping the bounds. A maker that keeps such
  // a mesh for a later scene asks the renderer whether it still draws it
  // (Renderer::holdsGpuCopy) and makes it again if not.
  bool drawOnly = false;
  bool released = false;  // the arrays are gone: only a GPU copy draws this mesh

  void releaseArrays() {
    std::vector<glm::vec3>().swap(positions);
    std::vector<glm::vec3>().swap(normals);
    std::vector<Rgba8>().swap(colors);
    std::vector<uint32_t>().swap(indices);
    released = true;
  }

  // Bumped by touch() and by the two recompute calls, so a renderer or a
  // collider can tell that its uploaded copy is stale without comparing
  // vertices. A writer that changes only colours calls touch().
  uint64_t version = 0;
  void touch() { ++version; }

  // Axis-aligned bounds of the positions; zero when there are none.
  void recomputeBounds() {
    touch();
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
    touch();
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

// The mesh of an object. Many objects share one asset (a wheel, a road
// section); an object that asks for mesh() gets its own copy, made on the
// first ask, and from then on draws and collides with that copy, so a dent
// never reaches the other objects sharing the asset.
class MeshFilter : public Behaviour {
  ENG_BEHAVIOUR(MeshFilter)

  MeshFilter() = default;
  explicit MeshFilter(std::shared_ptr<const MeshData> asset) : shared_(std::move(asset)) {}

  // What the object draws: the shared asset, or its own copy once made.
  // May be null (no mesh set).
  std::shared_ptr<const MeshData> sharedMesh() const { return shared_; }
  void setSharedMesh(std::shared_ptr<const MeshData> asset) {
    shared_ = std::move(asset);
    own_.reset();
  }

  // This object's own copy, made from the shared asset on the first call (an
  // empty mesh if none is set). Writers call recomputeBounds() afterwards.
  // The copy is the writer's: the renderer never frees it.
  MeshData& mesh() {
    if (!own_) {
      own_ = shared_ ? std::make_shared<MeshData>(*shared_) : std::make_shared<MeshData>();
      own_->drawOnly = false;
      shared_ = own_;
    }
    return *own_;
  }
  bool hasOwnMesh() const { return own_ != nullptr; }

 private:
  std::shared_ptr<const MeshData> shared_;
  std::shared_ptr<MeshData> own_;
};

}  // namespace eng
