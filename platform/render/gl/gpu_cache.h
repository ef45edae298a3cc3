#pragma once
// GPU copies of meshes and textures, made the first time one is drawn and
// made again when its version changes. The copies are keyed by the CPU
// object and hold only a weak pointer to it, so an asset that goes away frees
// its GPU copy at the next sweep.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/gl.h"

#include "platform/core/mesh.h"
#include "platform/render/mesh_pieces.h"
#include "platform/render/texture.h"

namespace eng::gl {

struct GpuMesh {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  GLsizei indexCount = 0;
  // Two-byte indices where every vertex number fits (most meshes: a
  // roadside stretch, a car), else four; llvmpipe keeps a copy of each.
  GLenum indexType = GL_UNSIGNED_INT;
  uint32_t indexSize = 4;
  // Bounds of the uploaded vertices, for culling: measured here rather than
  // trusted, since a mesh whose writer forgot recomputeBounds() would
  // otherwise vanish whenever its origin left the screen.
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};
  // The index buffer holds the triangles piece by piece (one piece unless
  // the mesh is a long strip), each piece's in its groups by facing.
  std::vector<MeshPiece> pieces;
};

class MeshCache {
 public:
  ~MeshCache();
  // The GPU copy of mesh, uploaded or refreshed as needed; null for a mesh
  // with nothing to draw. A drawOnly mesh's arrays are freed once uploaded.
  const GpuMesh* get(const std::shared_ptr<const MeshData>& mesh);
  // Whether this cache has an up-to-date copy of mesh.
  bool holds(const std::shared_ptr<const MeshData>& mesh) const;
  // Frees the copies of meshes that no longer exist.
  void sweep();
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const MeshData> source;
    uint64_t version = 0;
    GpuMesh gpu;
  };
  void upload(const MeshData& m, GpuMesh& g);
  void release(GpuMesh& g);
  std::unordered_map<const MeshData*, Entry> entries_;
  bool warnedReleased_ = false;
};

class TextureCache {
 public:
  TextureCache();
  ~TextureCache();
  // The GL texture for t; the plain white one for null.
  GLuint get(const Texture* t, const std::shared_ptr<Texture>& keep);
  GLuint white() const { return white_; }
  void sweep();

 private:
  struct Entry {
    std::weak_ptr<Texture> source;
    uint64_t version = 0;
    GLuint id = 0;
  };
  void upload(const Texture& t, GLuint id);
  std::unordered_map<const Texture*, Entry> entries_;
  GLuint white_ = 0;
};

}  // namespace eng::gl
