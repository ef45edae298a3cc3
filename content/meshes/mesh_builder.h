#pragma once
// Builds low-poly meshes from shapes: triangles, quads, boxes (also tapered
// ones given by eight corners), cylinders and discs, each in the current
// colour and placed by the current transform. Faces are flat-shaded (every
// face has its own vertices) unless a shape asks for smooth sides.
//
// Winding: a face's front is the side its normal cross(b - a, c - a) points
// to. The convex shapes orient their faces away from their own centre, so
// callers rarely think about it.
#include <memory>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/mesh.h"

namespace eng::content {

class MeshBuilder {
 public:
  glm::vec4 color{1.0f};
  glm::mat4 transform{1.0f};

  void setColor(const glm::vec3& rgb) { color = glm::vec4(rgb, 1.0f); }

  void triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
  // Two triangles a-b-c and a-c-d.
  void quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
  // A quad whose front faces away from `inside`.
  void quadFacingAway(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                      const glm::vec3& inside);
  // The same with its four corners shared by its two triangles (four
  // vertices, six indices): for flat panels by the thousand, such as a city's
  // windows, whose vertex work the renderer then does once a corner.
  void panelFacingAway(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                       const glm::vec3& inside);

  // An axis-aligned box (in the current transform) by its centre and size.
  void box(const glm::vec3& center, const glm::vec3& size);
  // A hexahedron by its corners, index = x + 2y + 4z where each bit picks the
  // low or high side (0 = left/bottom/back). Tapered cabins, wedges, ramps.
  void hexahedron(const glm::vec3 corners[8]);
  // Leaves out faces: bit 0 -x, 1 +x, 2 -y, 3 +y, 4 -z, 5 +z.
  void hexahedron(const glm::vec3 corners[8], unsigned skipFaces);

  // A cylinder from `base` along `axis` (its length is the height).
  void cylinder(const glm::vec3& base, const glm::vec3& axis, float radius, int segments, bool caps = true,
                bool smooth = true);
  // A cone or a frustum (radius at the base and at the top).
  void cone(const glm::vec3& base, const glm::vec3& axis, float baseRadius, float topRadius, int segments,
            bool smooth = false);
  // A flat disc facing `normal`.
  void disc(const glm::vec3& center, const glm::vec3& normal, float radius, int segments);
  // A low-poly sphere (an icosphere, subdivided `detail` times: 0 = 20 faces).
  void sphere(const glm::vec3& center, const glm::vec3& radii, int detail = 1);

  // Appends another mesh (its colours multiplied by the current colour).
  void append(const MeshData& other);

  size_t vertexCount() const { return mesh_.positions.size(); }
  // Room for this many more vertices and indices: a builder told its final
  // size grows no copies and finishes without one.
  void reserveMore(size_t vertices, size_t indices);
  // The mesh so far, with bounds; the builder can go on afterwards.
  std::shared_ptr<MeshData> build() const&;
  // The same from a builder that is done: the mesh moves out, uncopied.
  std::shared_ptr<MeshData> build() &&;

 private:
  void emit(const glm::vec3& p, const glm::vec3& n);
  // A vertex with no index of its own (the caller indexes it).
  uint32_t emitVertex(const glm::vec3& p, const glm::vec3& n);
  glm::vec3 place(const glm::vec3& p) const;
  glm::vec3 placeDir(const glm::vec3& d) const;
  MeshData mesh_;
  bool mirrored() const;  // does the transform turn the winding?
  mutable glm::mat3 normalMatrix_{1.0f};
  mutable glm::mat4 normalMatrixFor_{1.0f};
  mutable bool normalMatrixValid_ = false;
  mutable glm::mat4 mirroredFor_{1.0f};
  mutable bool mirrored_ = false, mirroredValid_ = false;
  glm::vec4 emitColorFor_{1.0f};
  Rgba8 emitColor_;
  bool emitColorValid_ = false;
};

// Mixes two colours; t = 0 gives a.
glm::vec3 mix(const glm::vec3& a, const glm::vec3& b, float t);
// A colour from 0xRRGGBB.
glm::vec3 hex(unsigned rgb);

}  // namespace eng::content
