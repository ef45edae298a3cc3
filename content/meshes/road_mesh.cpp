/*
 * Builds the strip and the structures on it, with x across the road, z along it and the asphalt at
 * y = 0. A road section splits its width into bands that touch but never overlap, then adds kerbs,
 * verges, outer edges, underside and ends. Upward surfaces come from flat(), which relies on its
 * corner order, while the upright ones name a point inside the solid and let the builder turn them
 * outward. Every function fills a local MeshBuilder and ends by moving the mesh out of it.
 */
#include "content/meshes/road_mesh.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "content/meshes/mesh_builder.h"

namespace eng::content {

namespace {

constexpr float kSlabDepth = 0.3f;  // the road's thickness below its surface
constexpr float kKerbHeight = 0.05f;
constexpr float kKerbBlock = 2.0f;      // length of one red or white kerb block
// A dash and its gap repeat every 12 units along z.
constexpr float kDashOn = 4.0f, kDashOff = 8.0f;
constexpr float kVergeDrop = 0.015f;    // the verges sit a little below the asphalt
constexpr float kLineWidth = 0.2f;
constexpr float kCentreWidth = 0.15f;
// Rubber laid down by launches: darker bands where the tyres run.
constexpr float kTrackOffset = 0.8f, kTrackWidth = 0.55f;

// A band across the road surface from x0 to x1; `dashed` alternates with the
// second colour along z.
struct Strip {
  // x0 lies left of x1. The gap colour is used only by dashed strips.
  float x0, x1;
  glm::vec3 color;
  bool dashed = false;
  glm::vec3 gap{0.0f};
};

// Each cut starts a colour that lasts until the next cut, and the last one runs to the asphalt's
// right edge. Bands therefore never lie on top of each other, which would flicker at equal height.
std::vector<Strip> surfaceStrips(const RoadLook& k) {
  const float h = k.halfAsphalt(), lane = k.laneWidth;
  const glm::vec3 rubber = k.asphalt * 0.72f;
  std::vector<Strip> s;
  // Cut points across the road, each band a colour; built left to right.
  struct Cut {
    float x;
    glm::vec3 color;
    bool dashed;
  };
  std::vector<Cut> cuts;
  cuts.push_back({-h, k.asphalt, false});
  // With the default lane of 5 this line covers -5.1 to -4.9, centred on the lane's outer edge.
  cuts.push_back({-lane - kLineWidth * 0.5f, k.lines, false});
  cuts.push_back({-lane + kLineWidth * 0.5f, k.asphalt, false});
  for (float laneCentre : {-0.5f * lane, 0.5f * lane}) {
    for (float side : {-1.0f, 1.0f}) {
      // Two wheel tracks per lane: for the lane centred at -2.5 they are centred at -3.3 and -1.7,
      // each 0.55 wide.
      const float c = laneCentre + side * kTrackOffset;
      cuts.push_back({c - kTrackWidth * 0.5f, rubber, false});
      cuts.push_back({c + kTrackWidth * 0.5f, k.asphalt, false});
    }
    // The loop runs once per lane, but the centre line belongs to both, so it is added in the left
    // lane's turn.
    if (laneCentre < 0) {
      cuts.push_back({-kCentreWidth * 0.5f, k.centreLine, true});
      cuts.push_back({kCentreWidth * 0.5f, k.asphalt, false});
    }
  }
  cuts.push_back({lane - kLineWidth * 0.5f, k.lines, false});
  cuts.push_back({lane + kLineWidth * 0.5f, k.asphalt, false});
  // With the default widths the cuts are already in order. In a narrow lane the tracks can cross
  // the lines, and without sorting a strip could end left of its start.
  std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.x < b.x; });
  for (size_t i = 0; i < cuts.size(); ++i) {
    const float x1 = i + 1 < cuts.size() ? cuts[i + 1].x : h;
    // Cuts that practically coincide would leave a sliver with no visible width.
    if (x1 - cuts[i].x < 1e-4f) continue;
    s.push_back(Strip{cuts[i].x, x1, cuts[i].color, cuts[i].dashed, k.asphalt});
  }
  return s;
}

// An upward quad over x0..x1, z0..z1 at height y.
void flat(MeshBuilder& b, float x0, float x1, float z0, float z1, float y) {
  // This order gives cross(b - a, c - a) an upward direction only while x0 < x1 and z0 < z1;
  // swapping one pair would turn the face down. That is why callers sort mirrored sides with min
  // and max.
  b.quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0});
}

}  // namespace

std::shared_ptr<MeshData> roadSection(const RoadLook& k, float length) {
  MeshBuilder b;
  // Keeps a zero or negative length from producing a slab without volume.
  length = std::max(length, 0.1f);
  for (const Strip& s : surfaceStrips(k)) {
    if (!s.dashed) {
      b.setColor(s.color);
      flat(b, s.x0, s.x1, 0.0f, length, 0.0f);
      continue;
    }
    // The pattern starts afresh at z = 0. A length of 20 gives dashes at 0-4 and 12-16 and gaps at
    // 4-12 and 16-20; joined sections continue it evenly when their length is a multiple of 12.
    for (float z = 0.0f; z < length; z += kDashOn + kDashOff) {
      const float on = std::min(z + kDashOn, length);
      b.setColor(s.color);
      flat(b, s.x0, s.x1, z, on, 0.0f);
      // A dash cut off by the section's end has no gap after it.
      if (on < length) {
        b.setColor(s.gap);
        flat(b, s.x0, s.x1, on, std::min(on + kDashOff, length), 0.0f);
      }
    }
  }
  const float h = k.halfAsphalt();
  for (float side : {-1.0f, 1.0f}) {
    // Kerbs: raised blocks, red and white in turn.
    const float k0 = side * h, k1 = side * (h + k.kerbWidth);
    // On the left side k1 is smaller than k0, and flat() needs the lower x first.
    const float xa = std::min(k0, k1), xb = std::max(k0, k1);
    int n = 0;
    // The last block is cut to fit: a length of 5 gives blocks of 2, 2 and 1 in colours A, B, A.
    for (float z = 0.0f; z < length; z += kKerbBlock, ++n) {
      const float z1 = std::min(z + kKerbBlock, length);
      b.setColor(n % 2 ? k.kerbB : k.kerbA);
      flat(b, xa, xb, z, z1, kKerbHeight);
      const glm::vec3 mid(0.5f * (xa + xb), 0.0f, 0.5f * (z + z1));
      // The inner side meets the asphalt at 0, while the outer one goes down to the lower verge,
      // so no slit opens on either side.
      b.quadFacingAway({k0, 0.0f, z}, {k0, kKerbHeight, z}, {k0, kKerbHeight, z1}, {k0, 0.0f, z1}, mid);
      b.quadFacingAway({k1, -kVergeDrop, z}, {k1, kKerbHeight, z}, {k1, kKerbHeight, z1}, {k1, -kVergeDrop, z1}, mid);
    }
    // The verge beyond.
    b.setColor(k.verge);
    const float v0 = side * (h + k.kerbWidth), v1 = side * k.halfWidth();
    flat(b, std::min(v0, v1), std::max(v0, v1), 0.0f, length, -kVergeDrop);
    // The slab's outer edge, down into the ground.
    b.setColor(k.verge * 0.7f);
    const float xe = side * k.halfWidth();
    // The inside point lies under the middle of the road, so the same call faces left on one side
    // and right on the other.
    b.quadFacingAway({xe, -kVergeDrop, 0.0f}, {xe, -kSlabDepth, 0.0f}, {xe, -kSlabDepth, length},
                     {xe, -kVergeDrop, length}, {0.0f, -0.1f, 0.5f * length});
  }
  // Underside and ends, so the slab is closed (a collision shape needs no holes).
  b.setColor(k.asphalt * 0.5f);
  const float w = k.halfWidth();
  // The inside point is above this face, which turns it downward.
  b.quadFacingAway({-w, -kSlabDepth, 0.0f}, {w, -kSlabDepth, 0.0f}, {w, -kSlabDepth, length},
                   {-w, -kSlabDepth, length}, {0.0f, 0.0f, 0.5f * length});
  // Halfway along is inside for both ends: the one at z = 0 faces -z, the one at length faces +z.
  for (float z : {0.0f, length})
    b.quadFacingAway({-w, 0.0f, z}, {w, 0.0f, z}, {w, -kSlabDepth, z}, {-w, -kSlabDepth, z},
                     {0.0f, -0.1f, 0.5f * length});
  return std::move(b).build();
}

std::shared_ptr<MeshData> groundPlane(float size, const glm::vec3& color, float top) {
  MeshBuilder b;
  b.setColor(color);
  const float h = 0.5f * size;
  // Same corner order as flat(), so it faces up.
  b.quad({-h, top, -h}, {-h, top, h}, {h, top, h}, {h, top, -h});
  return std::move(b).build();
}

std::shared_ptr<MeshData> chequeredLine(const RoadLook& k, float depth) {
  MeshBuilder b;
  const float h = k.halfAsphalt();
  // The squares aim at 0.6 and are then stretched to fit: 12.4 of asphalt gives 20.67, rounded to
  // 21 squares of about 0.59.
  const int across = std::max(2, static_cast<int>(std::round(2.0f * h / 0.6f)));
  const int rows = 2;
  const float cw = 2.0f * h / across, rd = depth / rows;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < across; ++c) {
      b.setColor((r + c) % 2 ? glm::vec3(0.08f) : glm::vec3(0.95f));
      // Raised 0.012 above the asphalt, since at equal height the two surfaces would fight for the
      // same pixels.
      flat(b, -h + c * cw, -h + (c + 1) * cw, -0.5f * depth + r * rd, -0.5f * depth + (r + 1) * rd, 0.012f);
    }
  return std::move(b).build();
}

GantryMeshes startGantry(const RoadLook& k) {
  MeshBuilder frame, lamps;
  const float span = k.halfAsphalt() + 0.9f;
  const float top = 6.2f;
  frame.setColor({0.32f, 0.33f, 0.36f});
  for (float side : {-1.0f, 1.0f}) {
    frame.box({side * span, 0.5f * top, 0.0f}, {0.35f, top, 0.35f});
    frame.box({side * span, 0.15f, 0.0f}, {0.7f, 0.3f, 0.7f});  // footing
  }
  // A truss: two chords and diagonal braces.
  frame.setColor({0.82f, 0.82f, 0.84f});
  for (float y : {top - 0.15f, top - 0.95f}) frame.box({0.0f, y, 0.0f}, {2.0f * span + 0.35f, 0.14f, 0.3f});
  const int bays = 10;
  for (int i = 0; i < bays; ++i) {
    const float x0 = -span + 2.0f * span * i / bays, x1 = -span + 2.0f * span * (i + 1) / bays;
    const glm::vec3 a(x0, top - 0.95f, 0.0f), c(x1, top - 0.15f, 0.0f);
    const glm::vec3 mid = 0.5f * (a + c);
    const glm::vec3 d = c - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    glm::mat4 saved = frame.transform;
    // The columns are the brace's direction, that direction turned a quarter, z, and the midpoint.
    // A box along local x thus joins the lower chord's left end of the bay to the upper chord's
    // right end: 1.42 across and 0.8 up by default, about 1.63 long. It is a pure rotation, so
    // nothing is mirrored.
    frame.transform = saved * glm::mat4(glm::vec4(d.x / len, d.y / len, 0, 0), glm::vec4(-d.y / len, d.x / len, 0, 0),
                                        glm::vec4(0, 0, 1, 0), glm::vec4(mid, 1));
    frame.box({0, 0, 0}, {len, 0.07f, 0.07f});
    // Put back for the next brace and for the lamp tree, which is given in unrotated coordinates.
    frame.transform = saved;
  }
  // The lamp tree: a pole between the lanes with a housing.
  frame.setColor({0.12f, 0.12f, 0.13f});
  frame.box({0.0f, top - 1.6f, 0.0f}, {0.2f, 1.3f, 0.2f});
  frame.box({0.0f, top - 3.3f, 0.0f}, {1.3f, 2.4f, 0.3f});
  const glm::vec3 colours[] = {{0.3f, 0.55f, 1.0f}, {1.0f, 0.62f, 0.08f}, {1.0f, 0.62f, 0.08f},
                               {1.0f, 0.62f, 0.08f}, {0.15f, 1.0f, 0.3f}};
  for (int row = 0; row < 5; ++row)
    for (float side : {-1.0f, 1.0f}) {
      lamps.setColor(colours[row]);
      // The housing's front is at z = -0.15, so the lamps start just before it and point toward
      // -z. Rows go down from y = 3.85 to 2.05.
      lamps.cylinder({side * 0.32f, top - 2.35f - row * 0.45f, -0.16f}, {0.0f, 0.0f, -0.05f}, 0.15f, 10, true, false);
    }
  return GantryMeshes{std::move(frame).build(), std::move(lamps).build()};
}

std::shared_ptr<MeshData> finishArch(const RoadLook& k, const glm::vec3& color) {
  MeshBuilder b;
  const float span = k.halfAsphalt() + 1.0f;
  const float top = 7.0f;
  b.setColor(color);
  for (float side : {-1.0f, 1.0f}) b.box({side * span, 0.5f * top, 0.0f}, {0.6f, top, 0.6f});
  b.box({0.0f, top - 0.6f, 0.0f}, {2.0f * span + 0.6f, 1.6f, 0.5f});
  // A chequered banner on both faces.
  const int across = 24, rows = 3;
  const float w = 2.0f * span - 0.8f, y0 = top - 1.3f, hgt = 1.2f;
  for (float face : {-1.0f, 1.0f})
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < across; ++c) {
        b.setColor((r + c) % 2 ? glm::vec3(0.06f) : glm::vec3(0.96f));
        const float x0 = -0.5f * w + w * c / across, x1 = -0.5f * w + w * (c + 1) / across;
        const float ya = y0 + hgt * r / rows, yb = y0 + hgt * (r + 1) / rows;
        // The beam is 0.5 deep, so its faces are at 0.25; the banner hangs 0.01 in front of each.
        const float z = face * 0.26f;
        // The inside point is on the plane z = 0, between the two banners, so both show their
        // fronts outward.
        b.quadFacingAway({x0, ya, z}, {x1, ya, z}, {x1, yb, z}, {x0, yb, z}, {0.0f, ya, 0.0f});
      }
  return std::move(b).build();
}

}  // namespace eng::content
