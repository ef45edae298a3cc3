#include "platform/render/gl/gpu_cache.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/gl/white_alpha.h"

namespace eng::gl {

namespace {

// Interleaved vertex: position, normal, colour as four bytes.
struct PackedVertex {
  float position[3];
  float normal[3];
  uint8_t color[4];
};

}  // namespace

MeshCache::~MeshCache() {
  for (auto& [key, e] : entries_) release(e.gpu);
}

void MeshCache::release(GpuMesh& g) {
  if (g.vao) glDeleteVertexArrays(1, &g.vao);
  if (g.vbo) glDeleteBuffers(1, &g.vbo);
  if (g.ibo) glDeleteBuffers(1, &g.ibo);
  g = GpuMesh{};
}

const GpuMesh* MeshCache::get(const std::shared_ptr<const MeshData>& mesh) {
  if (!mesh) return nullptr;
  auto it = entries_.find(mesh.get());
  // The same address may come back for a new mesh after the old one died.
  if (it != entries_.end() && it->second.version == mesh->version && it->second.source.lock() == mesh)
    return it->second.gpu.indexCount > 0 ? &it->second.gpu : nullptr;
  if (mesh->indices.empty() || mesh->positions.empty()) {
    if (mesh->released && !warnedReleased_) {
      // Its arrays went to another renderer's upload; its maker should have made it again.
      Log::warning("Renderer: a mesh freed after an earlier upload cannot be drawn by this window");
      warnedReleased_ = true;
    }
    if (it != entries_.end()) {
      release(it->second.gpu);
      entries_.erase(it);
    }
    return nullptr;
  }
  Entry& e = it != entries_.end() ? it->second : entries_[mesh.get()];
  e.source = mesh;
  e.version = mesh->version;
  upload(*mesh, e.gpu);
  // The maker said nothing else reads it: the GPU copy is the mesh now. The
  // object itself was made writable; only the handles to it are const.
  if (mesh->drawOnly) const_cast<MeshData&>(*mesh).releaseArrays();
  return e.gpu.indexCount > 0 ? &e.gpu : nullptr;
}

bool MeshCache::holds(const std::shared_ptr<const MeshData>& mesh) const {
  if (!mesh) return false;
  auto it = entries_.find(mesh.get());
  return it != entries_.end() && it->second.version == mesh->version && it->second.source.lock() == mesh;
}

void MeshCache::upload(const MeshData& m, GpuMesh& g) {
  const size_t n = m.positions.size();
  std::vector<PackedVertex> verts(n);
  g.boundsMin = g.boundsMax = m.positions[0];
  for (const glm::vec3& p : m.positions) {
    g.boundsMin = glm::min(g.boundsMin, p);
    g.boundsMax = glm::max(g.boundsMax, p);
  }
  const bool haveNormals = m.normals.size() == n;
  const bool haveColors = m.colors.size() == n;
  for (size_t i = 0; i < n; ++i) {
    PackedVertex& v = verts[i];
    std::memcpy(v.position, &m.positions[i].x, sizeof v.position);
    const glm::vec3 nr = haveNormals ? m.normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
    std::memcpy(v.normal, &nr.x, sizeof v.normal);
    const Rgba8 c = haveColors ? m.colors[i] : Rgba8{};
    v.color[0] = c.r;
    v.color[1] = c.g;
    v.color[2] = c.b;
    v.color[3] = c.a;
  }
  // Triangles that point past the vertices would read garbage on the GPU;
  // they are dropped (and reported once per upload).
  std::vector<uint32_t> indices;
  indices.reserve(m.indices.size());
  size_t dropped = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    if (a >= n || b >= n || c >= n) {
      ++dropped;
      continue;
    }
    indices.insert(indices.end(), {a, b, c});
  }
  if (dropped) Log::warning("Renderer: a mesh has " + std::to_string(dropped) + " triangles with bad indices; skipped");
  g.pieces = splitIntoPieces(m.positions, indices);

  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(PackedVertex)), verts.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  if (n <= 0x10000) {
    const std::vector<uint16_t> shortIndices(indices.begin(), indices.end());
    g.indexType = GL_UNSIGNED_SHORT;
    g.indexSize = sizeof(uint16_t);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shortIndices.size() * sizeof(uint16_t)),
                 shortIndices.data(), GL_STATIC_DRAW);
  } else {
    g.indexType = GL_UNSIGNED_INT;
    g.indexSize = sizeof(uint32_t);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  }
  const GLsizei stride = sizeof(PackedVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(PackedVertex, color)));
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(indices.size());
}

void MeshCache::sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      release(it->second.gpu);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

TextureCache::TextureCache() {
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

TextureCache::~TextureCache() {
  for (auto& [key, e] : entries_) glDeleteTextures(1, &e.id);
  glDeleteTextures(1, &white_);
}

GLuint TextureCache::get(const Texture* t, const std::shared_ptr<Texture>& keep) {
  if (!t || t->width() == 0 || t->height() == 0) return white_;
  auto [it, fresh] = entries_.try_emplace(t);
  Entry& e = it->second;
  const bool stale = !fresh && e.source.lock() != keep;
  if (fresh) glGenTextures(1, &e.id);
  if (fresh || stale || e.version != t->version()) {
    e.source = keep;
    e.version = t->version();
    upload(*t, e.id);
  }
  return e.id;
}

void TextureCache::upload(const Texture& t, GLuint id) {
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (t.format() == Texture::Format::Alpha8) {
#ifdef DRAGRACE_GLES
    const std::vector<uint8_t> rgba = whiteWithAlpha(t.pixels().data(), t.pixels().size());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
#else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.width(), t.height(), 0, GL_RED, GL_UNSIGNED_BYTE, t.pixels().data());
    // Read as white with the byte as alpha, so one shader draws both kinds.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
#endif
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t.pixels().data());
  }
  const GLint filter = t.smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void TextureCache::sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng::gl
