/*
 * Turns simple shapes into one indexed triangle list with a position, a normal and a colour per
 * vertex. The flat shapes work out their corners in local space and hand them down to triangle(),
 * which applies the transform and emits. The smooth cone, panelFacingAway() and append() place
 * their own vertices instead, so they keep the front side right under a mirroring transform
 * themselves. Colour and transform are read at the moment a vertex is made, so a caller sets both
 * before the shape they should affect. Building comes last, and its && form leaves the builder
 * empty.
 */
#include "content/meshes/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>

namespace eng::content {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Right-hand rule: (0,0,0), (1,0,0), (0,1,0) gives +z. The cross product's length is twice the
// area, so a triangle without area would divide by zero; it gets straight up instead, which keeps
// NaN out of the normals. The tip of a flat-sided cone does produce such triangles.
glm::vec3 faceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  const glm::vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  return len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
}

// Two unit vectors perpendicular to axis and to each other.
void basis(const glm::vec3& axis, glm::vec3& u, glm::vec3& v) {
  // The axis must have a length, because normalize() divides by it; beyond that its length has no
  // effect here.
  const glm::vec3 a = glm::normalize(axis);
  // The cross product below vanishes when helper and axis are parallel. An axis within about 26
  // degrees of vertical (|y| of 0.9 or more) is therefore crossed with x instead of y.
  const glm::vec3 helper = std::fabs(a.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  u = glm::normalize(glm::cross(helper, a));
  // Already of unit length, as a and u are perpendicular unit vectors. The order makes cross(u, v)
  // equal a, so going from u to v runs counterclockwise seen from the tip of the axis.
  v = glm::cross(a, u);
}

}  // namespace

// t is not clamped, so values outside 0..1 run past a or b.
glm::vec3 mix(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

// Each channel is a byte scaled to 0..1: 0xff8000 gives (1, 0.502, 0). Bits above the lowest 24
// are masked away.
glm::vec3 hex(unsigned rgb) {
  return glm::vec3(static_cast<float>((rgb >> 16) & 0xff), static_cast<float>((rgb >> 8) & 0xff),
                   static_cast<float>(rgb & 0xff)) /
         255.0f;
}

glm::vec3 MeshBuilder::place(const glm::vec3& p) const { return glm::vec3(transform * glm::vec4(p, 1.0f)); }

// Normals go through the inverse transpose so they stay perpendicular under uneven scaling. With a
// scale of (2, 1, 1) the slope normal (1, 1, 0) becomes (0.5, 1, 0), then (0.447, 0.894, 0) at
// unit length; the plain matrix would tilt it the wrong way. A result too short to normalize falls
// back to d as it was passed in.
glm::vec3 MeshBuilder::placeDir(const glm::vec3& d) const {
  // The normal matrix, worked out again only when the transform changed:
  // appending a mesh places every one of its normals.
  if (!normalMatrixValid_ || normalMatrixFor_ != transform) {
    normalMatrix_ = glm::inverseTranspose(glm::mat3(transform));
    // The cache is keyed on the matrix's value because transform is a public field: callers assign
    // it directly, and nothing else would tell the builder that it changed.
    normalMatrixFor_ = transform;
    normalMatrixValid_ = true;
  }
  const glm::vec3 n = normalMatrix_ * d;
  const float len = glm::length(n);
  return len > 1e-12f ? n / len : d;
}

// Gives the vertex an index of its own, so nothing made through here is shared between triangles.
void MeshBuilder::emit(const glm::vec3& p, const glm::vec3& n) { mesh_.indices.push_back(emitVertex(p, n)); }

uint32_t MeshBuilder::emitVertex(const glm::vec3& p, const glm::vec3& n) {
  // The colour's bytes, worked out again only when it changed: a building's
  // windows are thousands of vertices in a handful of colours.
  if (!emitColorValid_ || emitColorFor_ != color) {
    emitColor_ = Rgba8::from(color);
    emitColorFor_ = color;
    emitColorValid_ = true;
  }
  // Taken before the pushes, so it is the new vertex's own slot. The three arrays grow together
  // here and must stay equally long, since one index addresses them all.
  const auto index = static_cast<uint32_t>(mesh_.positions.size());
  mesh_.positions.push_back(p);
  mesh_.normals.push_back(n);
  mesh_.colors.push_back(emitColor_);
  return index;
}

bool MeshBuilder::mirrored() const {
  if (!mirroredValid_ || mirroredFor_ != transform) {
    // A negative determinant means an odd number of flipped axes: a scale of (-1, 1, 1) gives -1
    // and turns the winding, while (-1, -1, 1) gives +1 and is just a half turn.
    mirrored_ = glm::determinant(glm::mat3(transform)) < 0.0f;
    mirroredFor_ = transform;
    mirroredValid_ = true;
  }
  return mirrored_;
}

// The normal comes from the placed corners, so it needs no normal matrix and fits the final shape
// even under uneven scaling.
void MeshBuilder::triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  const glm::vec3 pa = place(a), pb = place(b), pc = place(c);
  // A mirroring transform turns the winding; keep the front where it was.
  const bool mirrored = this->mirrored();
  if (mirrored) {
    // The normal takes the swapped order too. Computed from pa, pb, pc it would point to the back
    // of the triangle that is emitted.
    const glm::vec3 n = faceNormal(pa, pc, pb);
    emit(pa, n);
    emit(pc, n);
    emit(pb, n);
    return;
  }
  const glm::vec3 n = faceNormal(pa, pb, pc);
  emit(pa, n);
  emit(pb, n);
  emit(pc, n);
}

// Both halves go through triangle(), so a quad costs six vertices, and one whose corners are not
// in a plane shows a crease along a-c.
void MeshBuilder::quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
  triangle(a, b, c);
  triangle(a, c, d);
}

void MeshBuilder::quadFacingAway(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                                 const glm::vec3& inside) {
  // Summing both halves' cross products weights them by area and still gives a direction when one
  // half is degenerate, as where two corners meet at a cone's tip.
  const glm::vec3 n = glm::cross(b - a, c - a) + glm::cross(c - a, d - a);
  const glm::vec3 mid = 0.25f * (a + b + c + d);
  // The test runs in local space, before the transform; triangle() handles mirroring later.
  // Turning the order to d-c-b-a also moves the diagonal from a-c to b-d, which shows if the
  // corners are not in one plane.
  if (glm::dot(n, mid - inside) >= 0.0f) quad(a, b, c, d);
  else quad(d, c, b, a);
}

void MeshBuilder::panelFacingAway(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                                  const glm::vec3& inside) {
  const glm::vec3 n = glm::cross(b - a, c - a) + glm::cross(c - a, d - a);
  const glm::vec3 mid = 0.25f * (a + b + c + d);
  const bool away = glm::dot(n, mid - inside) >= 0.0f;
  // The corners in the order quadFacingAway() would draw them, so the two
  // triangles are its a-b-c and a-c-d, wound the same way.
  const glm::vec3 p[4] = {place(away ? a : d), place(away ? b : c), place(away ? c : b), place(away ? d : a)};
  const bool mirrored = this->mirrored();
  // One normal, taken from the first triangle, serves all four corners, so the panel has to be
  // flat to be lit correctly.
  const glm::vec3 normal = mirrored ? faceNormal(p[0], p[2], p[1]) : faceNormal(p[0], p[1], p[2]);
  uint32_t v[4];
  for (int i = 0; i < 4; ++i) v[i] = emitVertex(p[i], normal);
  // Swapping the last two indices of each triangle turns the winding while both triangles still
  // share the diagonal from v[0] to v[2].
  if (mirrored) mesh_.indices.insert(mesh_.indices.end(), {v[0], v[2], v[1], v[0], v[3], v[2]});
  else mesh_.indices.insert(mesh_.indices.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

void MeshBuilder::box(const glm::vec3& center, const glm::vec3& size) {
  const glm::vec3 h = 0.5f * size;
  glm::vec3 c[8];
  // The bits of i choose the sides in the numbering hexahedron() expects: i = 5 is high x, low y,
  // high z.
  for (int i = 0; i < 8; ++i)
    c[i] = center + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
  hexahedron(c);
}

void MeshBuilder::hexahedron(const glm::vec3 c[8]) { hexahedron(c, 0u); }

void MeshBuilder::hexahedron(const glm::vec3 c[8], unsigned skip) {
  // The mean of the corners serves as the inside point that decides each face's direction, so the
  // shape should be convex around it.
  glm::vec3 centre(0.0f);
  for (int i = 0; i < 8; ++i) centre += c[i];
  centre /= 8.0f;
  // Each face lists its four corners in order around it.
  static const int faces[6][4] = {
      {0, 2, 6, 4},  // -x
      {1, 5, 7, 3},  // +x
      {0, 4, 5, 1},  // -y
      {2, 3, 7, 6},  // +y
      {0, 1, 3, 2},  // -z
      {4, 6, 7, 5},  // +z
  };
  for (int f = 0; f < 6; ++f) {
    // A skip of 4 has bit 2 set and leaves out the -y face, the underside of a box standing on
    // something.
    if (skip & (1u << f)) continue;
    quadFacingAway(c[faces[f][0]], c[faces[f][1]], c[faces[f][2]], c[faces[f][3]], centre);
  }
}

void MeshBuilder::cone(const glm::vec3& base, const glm::vec3& axis, float r0, float r1, int segments,
                       bool smooth) {
  // Fewer than three segments would enclose nothing.
  segments = std::max(segments, 3);
  glm::vec3 u, v;
  basis(axis, u, v);
  const glm::vec3 top = base + axis;
  const glm::vec3 centre = base + 0.5f * axis;
  const glm::vec3 axisN = glm::normalize(axis);
  const float len = glm::length(axis);
  // The side's normal leans toward the narrow end.
  const float lean = len > 1e-6f ? (r0 - r1) / len : 0.0f;
  for (int s = 0; s < segments; ++s) {
    const float a0 = kTwoPi * s / segments, a1 = kTwoPi * (s + 1) / segments;
    const glm::vec3 d0 = std::cos(a0) * u + std::sin(a0) * v;
    const glm::vec3 d1 = std::cos(a1) * u + std::sin(a1) * v;
    const glm::vec3 p0 = base + r0 * d0, p1 = base + r0 * d1;
    const glm::vec3 q0 = top + r1 * d0, q1 = top + r1 * d1;
    // With r1 at 0 both top corners coincide, and the quad still emits a second triangle without
    // area. The smooth path below drops it.
    if (!smooth) {
      quadFacingAway(p0, p1, q1, q0, centre);
      continue;
    }
    // The normal depends on the angle alone, so neighbouring segments compute the same one on
    // their common edge and the shading runs on without a seam.
    const glm::vec3 n0 = placeDir(glm::normalize(d0 + lean * axisN));
    const glm::vec3 n1 = placeDir(glm::normalize(d1 + lean * axisN));
    const glm::vec3 P0 = place(p0), P1 = place(p1), Q0 = place(q0), Q1 = place(q1);
    // Outward: check with the placed geometry.
    const bool flip = glm::dot(glm::cross(P1 - P0, Q1 - P0), n0 + n1) < 0.0f;
    auto tri = [&](const glm::vec3& a, const glm::vec3& na, const glm::vec3& b, const glm::vec3& nb,
                   const glm::vec3& c, const glm::vec3& nc) {
      if (flip) {
        emit(a, na);
        emit(c, nc);
        emit(b, nb);
      } else {
        emit(a, na);
        emit(b, nb);
        emit(c, nc);
      }
    };
    // At a pointed end two corners fall together; the triangle that would have no area is left
    // out.
    if (r0 > 1e-6f) tri(P0, n0, P1, n1, Q1, n1);
    if (r1 > 1e-6f) tri(P0, n0, Q1, n1, Q0, n0);
  }
}

void MeshBuilder::cylinder(const glm::vec3& base, const glm::vec3& axis, float radius, int segments, bool caps,
                           bool smooth) {
  cone(base, axis, radius, radius, segments, smooth);
  if (!caps) return;
  // The caps have vertices of their own with flat normals, so the rim stays sharp even when the
  // side is smooth.
  disc(base, -axis, radius, segments);
  disc(base + axis, axis, radius, segments);
}

void MeshBuilder::disc(const glm::vec3& center, const glm::vec3& normal, float radius, int segments) {
  segments = std::max(segments, 3);
  glm::vec3 u, v;
  basis(normal, u, v);
  // One unit behind the disc, so center - inside is the unit normal and the test below compares
  // the fan's winding with it.
  const glm::vec3 inside = center - glm::normalize(normal);
  for (int s = 0; s < segments; ++s) {
    const float a0 = kTwoPi * s / segments, a1 = kTwoPi * (s + 1) / segments;
    const glm::vec3 p0 = center + radius * (std::cos(a0) * u + std::sin(a0) * v);
    const glm::vec3 p1 = center + radius * (std::cos(a1) * u + std::sin(a1) * v);
    const glm::vec3 n = glm::cross(p0 - center, p1 - center);
    if (glm::dot(n, center - inside) >= 0.0f) triangle(center, p0, p1);
    else triangle(center, p1, p0);
  }
}

void MeshBuilder::sphere(const glm::vec3& center, const glm::vec3& radii, int detail) {
  // Icosahedron, then each face split in four `detail` times.
  const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
  std::vector<glm::vec3> verts = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                  {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  // Subdivision works on the unit sphere; radii and center come in at the end, which is how uneven
  // radii give an ellipsoid.
  for (auto& p : verts) p = glm::normalize(p);
  std::vector<glm::ivec3> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                   {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                   {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                   {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  // Faces grow fourfold a round: 20, 80, 320, 1280, 5120. The cap of 4 stops a large detail from
  // exploding.
  for (int d = 0; d < std::min(detail, 4); ++d) {
    std::map<std::pair<int, int>, int> mids;
    auto mid = [&](int a, int b) {
      // Two faces meet at an edge and walk it in opposite directions. Sorting the ends gives both
      // the same key, so its midpoint is created once.
      const auto key = std::minmax(a, b);
      auto it = mids.find(key);
      if (it != mids.end()) return it->second;
      // Halving the chord lands inside the sphere; normalizing pushes the new point out onto it.
      verts.push_back(glm::normalize(verts[a] + verts[b]));
      const int i = static_cast<int>(verts.size() - 1);
      mids[key] = i;
      return i;
    };
    std::vector<glm::ivec3> next;
    for (const auto& f : faces) {
      const int ab = mid(f.x, f.y), bc = mid(f.y, f.z), ca = mid(f.z, f.x);
      // Three corner triangles and the middle one, in the winding of the face they replace.
      next.insert(next.end(), {{f.x, ab, ca}, {f.y, bc, ab}, {f.z, ca, bc}, {ab, bc, ca}});
    }
    faces = std::move(next);
  }
  for (const auto& f : faces) {
    const glm::vec3 a = center + verts[f.x] * radii, b = center + verts[f.y] * radii,
                    c = center + verts[f.z] * radii;
    const glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, (a + b + c) / 3.0f - center) >= 0.0f) triangle(a, b, c);
    else triangle(a, c, b);
  }
}

void MeshBuilder::append(const MeshData& other) {
  // Normals and colours count only when there is one per position. Otherwise the vertices get an
  // upward normal or the builder's current colour.
  const bool normals = other.normals.size() == other.positions.size();
  const bool colors = other.colors.size() == other.positions.size();
  // Indices of the appended mesh start at 0, so they are shifted by what is already here: with 24
  // vertices present, 0, 1, 2 become 24, 25, 26.
  const uint32_t base = static_cast<uint32_t>(mesh_.positions.size());
  // Room for the whole mesh at once, still growing geometrically over many
  // appends.
  auto room = [](auto& v, size_t more) {
    if (v.size() + more > v.capacity()) v.reserve(std::max(v.size() + more, 2 * v.capacity()));
  };
  room(mesh_.positions, other.positions.size());
  room(mesh_.normals, other.positions.size());
  room(mesh_.colors, other.positions.size());
  room(mesh_.indices, other.indices.size());
  const Rgba8 plain = Rgba8::from(color);
  const bool white = color == glm::vec4(1.0f);
  // One transform for the whole mesh: its normal matrix once, not per vertex.
  const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));
  for (size_t i = 0; i < other.positions.size(); ++i) {
    mesh_.positions.push_back(place(other.positions[i]));
    glm::vec3 n(0, 1, 0);
    if (normals) {
      const glm::vec3 d = other.normals[i];
      n = normalMatrix * d;
      const float len = glm::length(n);
      n = len > 1e-12f ? n / len : d;
    }
    mesh_.normals.push_back(n);
    if (!colors) mesh_.colors.push_back(plain);
    else if (white) mesh_.colors.push_back(other.colors[i]);
    else mesh_.colors.push_back(Rgba8::from(other.colors[i].vec4() * color));
  }
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
  // A trailing incomplete triangle is dropped: 7 indices append 6. Vertices shared in the source
  // stay shared.
  for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    mesh_.indices.push_back(base + other.indices[i]);
    mesh_.indices.push_back(base + other.indices[i + (mirrored ? 2 : 1)]);
    mesh_.indices.push_back(base + other.indices[i + (mirrored ? 1 : 2)]);
  }
}

void MeshBuilder::reserveMore(size_t vertices, size_t indices) {
  // The counts come on top of what the builder holds, whereas reserve() takes a total.
  mesh_.positions.reserve(mesh_.positions.size() + vertices);
  mesh_.normals.reserve(mesh_.normals.size() + vertices);
  mesh_.colors.reserve(mesh_.colors.size() + vertices);
  mesh_.indices.reserve(mesh_.indices.size() + indices);
}

std::shared_ptr<MeshData> MeshBuilder::build() const& {
  auto m = std::make_shared<MeshData>(mesh_);
  m->recomputeBounds();
  return m;
}

std::shared_ptr<MeshData> MeshBuilder::build() && {
  auto m = std::make_shared<MeshData>(std::move(mesh_));
  // A moved-from mesh has unspecified contents; a fresh one makes the builder empty again, with
  // its colour and transform kept.
  mesh_ = MeshData{};
  // The vectors grew by doubling; a mesh lives as long as its level, so it
  // keeps only what it holds.
  m->positions.shrink_to_fit();
  m->normals.shrink_to_fit();
  m->colors.shrink_to_fit();
  m->indices.shrink_to_fit();
  m->recomputeBounds();
  return m;
}

}  // namespace eng::content
