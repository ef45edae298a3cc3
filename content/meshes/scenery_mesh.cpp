#include "content/meshes/scenery_mesh.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/meshes/mesh_builder.h"
#include "platform/core/later.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"

namespace eng::content {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr glm::vec3 kBark{0.36f, 0.24f, 0.15f};
constexpr glm::vec3 kWhite{1.0f, 1.0f, 1.0f};
// Roadside props are merged into one mesh per stretch of this length.
constexpr float kChunkLength = 150.0f;
// Nothing tall stands closer than this on the right of the road: the chase
// camera rides at x ~ 8.6 and would look through it at the player's car.
constexpr float kCameraClearX = 15.5f;

// A small deterministic generator (splitmix64), so a seed always gives the
// same scenery.
class Rng {
 public:
  // Multiplying and offsetting the seed starts neighbouring seeds such as 1 and 2 far apart and
  // gives seed 0 a state other than zero.
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Keeps the top 24 bits, as many as a float holds exactly, so the result is at least 0 and stays
  // below 1. Keeping more bits could round up to 1.
  float uniform() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }
  float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
  // Gives 0 to n - 1. An n below 1 counts as 1 and gives 0, so the remainder never divides by
  // zero.
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(std::max(n, 1))); }

 private:
  uint64_t s_;
};

// Applied to a point from the last step to the first: scale, then turn about y, then move. The
// prop thus turns about its own foot and its position is not scaled.
glm::mat4 placeAt(const glm::vec3& p, float headingDeg, float scale) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
  m = glm::rotate(m, glm::radians(headingDeg), glm::vec3(0, 1, 0));
  return glm::scale(m, glm::vec3(scale));
}

// The roadside and the backdrop are only ever looked at: nothing collides
// with them or dents them, so once drawn the renderer keeps them on the GPU
// alone (the bulk of a level's meshes).
std::shared_ptr<const MeshData> drawOnly(std::shared_ptr<MeshData> mesh) {
  // Marks the mesh that was passed in, not a copy, so it must not be one that is still needed as a
  // source for appending.
  mesh->drawOnly = true;
  return mesh;
}

// A drawOnly mesh in a run that draws nothing: as it is once drawn, its
// vertices gone, and never made.
std::shared_ptr<const MeshData> unmade() {
  auto mesh = std::make_shared<MeshData>();
  mesh->drawOnly = true;
  mesh->released = true;
  return mesh;
}

}  // namespace

// --- Props -------------------------------------------------------------------

std::shared_ptr<MeshData> pineTree(float h, const glm::vec3& leaves, bool snow) {
  // For h = 10 the tiers start at 2, 4.4 and 6.8 with radii 3, 2.3 and 1.6. Each is 4.2 tall, so
  // they overlap, and the tip ends at 11, a little above h.
  MeshBuilder b;
  b.setColor(kBark);
  b.cylinder({0, 0, 0}, {0, 0.3f * h, 0}, 0.045f * h, 6, false, false);
  // Three tiers, each narrower and a little lighter toward the light.
  for (int tier = 0; tier < 3; ++tier) {
    const float y0 = h * (0.2f + 0.24f * tier);
    const float r = h * (0.3f - 0.07f * tier);
    glm::vec3 c = leaves * (0.9f + 0.08f * tier);
    // Snow whitens the tiers by 35, 50 and 65 percent from bottom to top.
    if (snow) c = mix(c, kWhite * 0.95f, 0.35f + 0.15f * tier);
    b.setColor(c);
    b.cone({0, y0, 0}, {0, h * 0.42f, 0}, r, 0.0f, 7);
    b.setColor(c * 0.7f);
    // A cone has no base of its own; this darker disc closes the tier from below, where a viewer
    // on the road looks up at it.
    b.disc({0, y0, 0}, {0, -1, 0}, r, 7);
  }
  return std::move(b).build();
}

std::shared_ptr<MeshData> roundTree(float h, const glm::vec3& leaves) {
  MeshBuilder b;
  b.setColor(kBark);
  // The trunk ends at 0.45 h, inside the crown, which reaches down to about 0.3 h, so its open top
  // is hidden.
  b.cylinder({0, 0, 0}, {0, 0.45f * h, 0}, 0.05f * h, 6, false, false);
  b.setColor(leaves);
  b.sphere({0, 0.62f * h, 0}, glm::vec3(0.36f * h, 0.32f * h, 0.36f * h), 1);
  b.setColor(leaves * 1.12f);
  b.sphere({0.12f * h, 0.82f * h, -0.05f * h}, glm::vec3(0.22f * h), 0);
  return std::move(b).build();
}

std::shared_ptr<MeshData> palmTree(float h) {
  MeshBuilder b;
  // A trunk leaning into a curve, in short segments.
  const int segs = 6;
  glm::vec3 p(0.0f);
  glm::vec3 dir(0.0f, 1.0f, 0.0f);
  for (int i = 0; i < segs; ++i) {
    b.setColor(i % 2 ? kBark * 1.25f : kBark * 1.05f);
    const glm::vec3 step = dir * (h / segs);
    // Each piece starts where the last one ended. Its base is 0.01 wider than the top below it,
    // which leaves a small ring at every joint. The radii are fixed and do not grow with h.
    b.cone(p, step, 0.16f - 0.012f * i, 0.15f - 0.012f * (i + 1), 6);
    p += step;
    // Adding a little x and normalizing bends the trunk further with each piece while every piece
    // keeps the length h / 6.
    dir = glm::normalize(dir + glm::vec3(0.09f, 0.0f, 0.0f));
  }
  // Fronds: drooping leaves all round the crown.
  const glm::vec3 frond{0.2f, 0.5f, 0.16f};
  for (int f = 0; f < 7; ++f) {
    const float a = kTwoPi * f / 7.0f;
    const glm::vec3 out(std::cos(a), 0.0f, std::sin(a));
    const glm::vec3 side(-out.z, 0.0f, out.x);
    // The leaf rises to this point and then drops to the tip, 0.6 below the crown. These lengths
    // are fixed too, so a taller palm gets a longer trunk but not larger leaves.
    const glm::vec3 mid = p + out * 1.2f + glm::vec3(0, 0.35f, 0);
    const glm::vec3 tip = p + out * 2.4f + glm::vec3(0, -0.6f, 0);
    b.setColor(frond * (0.9f + 0.05f * (f % 3)));
    // A triangle has a single front, so both parts of the leaf are emitted twice with opposite
    // winding and can be seen from above and below.
    b.triangle(p, mid + side * 0.4f, mid - side * 0.4f);
    b.triangle(p, mid - side * 0.4f, mid + side * 0.4f);
    b.triangle(mid + side * 0.4f, tip, mid - side * 0.4f);
    b.triangle(mid - side * 0.4f, tip, mid + side * 0.4f);
  }
  return std::move(b).build();
}

std::shared_ptr<MeshData> cactus(float h) {
  MeshBuilder b;
  const glm::vec3 green{0.27f, 0.5f, 0.25f};
  b.setColor(green);
  const float r = 0.11f * h;
  b.cylinder({0, 0, 0}, {0, h, 0}, r, 8, false, true);
  // The stem is built without caps; this blob closes its top. The arms end the same way.
  b.sphere({0, h, 0}, glm::vec3(r), 0);
  for (float side : {-1.0f, 1.0f}) {
    // The left arm leaves the stem at 0.45 h and the right one at 0.6 h, so the cactus is not
    // symmetrical.
    const float y = h * (side < 0 ? 0.45f : 0.6f);
    const float reach = 0.32f * h;
    b.setColor(green * 0.92f);
    b.cylinder({0, y, 0}, {side * reach, 0, 0}, r * 0.7f, 6, false, true);
    b.cylinder({side * reach, y, 0}, {0, 0.28f * h, 0}, r * 0.7f, 6, false, true);
    b.sphere({side * reach, y + 0.28f * h, 0}, glm::vec3(r * 0.7f), 0);
  }
  return std::move(b).build();
}

std::shared_ptr<MeshData> rock(float size, const glm::vec3& color, uint32_t seed) {
  Rng r(seed);
  MeshBuilder b;
  b.setColor(color);
  // Stays set for both blobs, so the smaller one turns along with the larger and keeps its place
  // beside it.
  b.transform = glm::rotate(glm::mat4(1.0f), r.range(0.0f, kTwoPi), glm::vec3(0, 1, 0));
  // The vertical radius exceeds the centre's height, so the rock's underside is sunk below y = 0
  // and no gap shows on uneven or lower ground.
  b.sphere({0, 0.25f * size, 0}, glm::vec3(size * r.range(0.5f, 0.8f), size * r.range(0.35f, 0.6f),
                                           size * r.range(0.45f, 0.75f)),
           0);
  b.setColor(color * 0.85f);
  b.sphere({size * 0.3f, 0.15f * size, size * 0.2f}, glm::vec3(size * 0.35f), 0);
  return std::move(b).build();
}

namespace {
// A lamp post in two parts, so the head can glow on its own at night.
struct LampParts {
  std::shared_ptr<MeshData> pole, head;
};
// pole and head may be the same builder, as in lampPost(). Each part sets its colour right before
// its shapes, so the result is the same either way. The arm reaches toward +x, and the caller
// turns the lamp to bring it over the road.
void buildLamp(MeshBuilder& pole, MeshBuilder& head, float h) {
  pole.setColor({0.3f, 0.31f, 0.33f});
  pole.cylinder({0, 0, 0}, {0, h, 0}, 0.09f, 6, false, true);
  pole.box({0.7f, h - 0.05f, 0}, {1.5f, 0.1f, 0.12f});
  head.setColor({0.98f, 0.94f, 0.75f});
  head.box({1.35f, h - 0.14f, 0}, {0.5f, 0.07f, 0.22f});
}
LampParts lampParts(float h) {
  MeshBuilder pole, head;
  buildLamp(pole, head, h);
  return LampParts{std::move(pole).build(), std::move(head).build()};
}
}  // namespace

std::shared_ptr<MeshData> lampPost(float h) {
  MeshBuilder b;
  buildLamp(b, b, h);
  return std::move(b).build();
}

std::shared_ptr<MeshData> grandstand(float length, uint32_t seed) {
  Rng r(seed);
  MeshBuilder b;
  const int rows = 8;
  const float step = 0.55f, depth = 0.8f;
  b.setColor({0.62f, 0.63f, 0.66f});
  for (int i = 0; i < rows; ++i) {
    const float x = i * depth;
    // Every step is a full block from the ground up, so the stand has no hollow underneath. Rows
    // rise toward +x, which makes -x the side that faces the track.
    b.box({x + 0.5f * depth, 0.5f * (i + 1) * step, 0}, {depth, (i + 1) * step, length});
  }
  // Spectators: a dot of colour on every seat, a few empty.
  const glm::vec3 shirts[] = {{0.85f, 0.15f, 0.15f}, {0.15f, 0.35f, 0.8f}, {0.95f, 0.85f, 0.2f},
                              {0.95f, 0.95f, 0.95f}, {0.15f, 0.6f, 0.3f},  {0.1f, 0.1f, 0.12f}};
  for (int i = 0; i < rows; ++i)
    for (float z = -0.5f * length + 0.4f; z < 0.5f * length - 0.3f; z += 0.7f) {
      // About 15 percent of the seats stay empty. An empty seat takes one draw and a filled one
      // two.
      if (r.uniform() < 0.15f) continue;
      b.setColor(shirts[r.below(6)]);
      // Half of the body's height is added to the step's top, so the figure rests on its step; the
      // head follows directly above.
      b.box({i * depth + 0.35f, (i + 1) * step + 0.25f, z}, {0.3f, 0.5f, 0.4f});
      b.setColor({0.85f, 0.66f, 0.52f});
      b.box({i * depth + 0.35f, (i + 1) * step + 0.6f, z}, {0.2f, 0.2f, 0.2f});
    }
  // The roof on posts.
  b.setColor({0.25f, 0.26f, 0.3f});
  const float top = rows * step + 3.0f;
  // Five posts, a quarter of the length apart. The extra 0.01 keeps the last one when adding up
  // the steps overshoots slightly.
  for (float z = -0.5f * length; z <= 0.5f * length + 0.01f; z += length / 4.0f)
    b.box({rows * depth, 0.5f * top, z}, {0.2f, top, 0.2f});
  b.setColor({0.85f, 0.2f, 0.18f});
  glm::vec3 roof[8];
  // Uses hexahedron()'s corner numbering. The low x edge is 0.8 lower, so the roof slopes down
  // toward the track, and it overhangs by 0.5 all round.
  for (int c = 0; c < 8; ++c) {
    const float x = (c & 1) ? rows * depth + 0.5f : -0.5f;
    const float y = top + ((c & 2) ? 0.2f : 0.0f) + ((c & 1) ? 0.0f : -0.8f);
    const float z = (c & 4) ? 0.5f * length + 0.5f : -0.5f * length - 0.5f;
    roof[c] = {x, y, z};
  }
  b.hexahedron(roof);
  return std::move(b).build();
}

BuildingMeshes building(const glm::vec3& size, const glm::vec3& wall, const glm::vec3& window, uint32_t seed) {
  // Separate builders keep the windows in a mesh of their own, so they can be given another
  // material than the walls.
  MeshBuilder walls, glass;
  addBuilding(walls, glass, size, wall, window, seed);
  return BuildingMeshes{std::move(walls).build(), std::move(glass).build()};
}

namespace {
constexpr float kFloorHeight = 3.2f, kBayWidth = 2.8f;
// Leaves 1.5 free and rounds down: a height of 12 gives 10.5 / 3.2 = 3.28, so 3 floors. Even the
// lowest building gets one.
int floorsOf(const glm::vec3& size) { return std::max(1, static_cast<int>((size.y - 1.5f) / kFloorHeight)); }
int baysOf(float along) { return std::max(1, static_cast<int>(along / kBayWidth)); }
}  // namespace

// Has to count exactly what addBuilding() emits, since Chunk reserves memory by it; a change to
// the boxes or windows there belongs here too. For a size of (15, 12, 15) there are 3 floors and 5
// bays a side, so 60 windows with 240 vertices and 360 indices. The walls' 108 stands for vertices
// and indices alike.
BuildingSize buildingVertices(const glm::vec3& size) {
  // Three boxes of six two-triangle faces; a panel per window, on four faces.
  const auto windows = static_cast<size_t>(2 * floorsOf(size) * (baysOf(size.z) + baysOf(size.x)));
  return BuildingSize{3 * 36, 4 * windows, 6 * windows};
}

void addBuilding(MeshBuilder& walls, MeshBuilder& glass, const glm::vec3& size, const glm::vec3& wall,
                 const glm::vec3& window, uint32_t seed) {
  // A generator per building, so its windows depend on its own seed and not on when or on which
  // thread it is built. Placement is left to the caller, who sets both builders' transforms
  // beforehand.
  Rng r(seed);
  walls.setColor(wall);
  walls.box({0, 0.5f * size.y, 0}, size);
  // A parapet and a roof box (lift machinery, water tank).
  walls.setColor(wall * 0.8f);
  walls.box({0, size.y + 0.4f, 0}, {size.x + 0.3f, 0.8f, size.z + 0.3f});
  // Starts 0.4 above the wall top, inside the parapet block, so no gap shows. At 30 percent of the
  // width and shifted by at most 20 percent, it stays within the roof's outline.
  walls.box({r.range(-0.2f, 0.2f) * size.x, size.y + 1.5f, r.range(-0.2f, 0.2f) * size.z},
            {size.x * 0.3f, 2.2f, size.z * 0.3f});
  const float floorH = kFloorHeight;
  const int floors = floorsOf(size);
  // Windows on all four faces, a few lit or dark at random.
  auto face = [&](float along, float half, bool onX, float sign) {
    const int bays = baysOf(along);
    for (int f = 0; f < floors; ++f)
      for (int i = 0; i < bays; ++i) {
        // The window fills the middle 60 percent of its bay, with a fifth left free on both sides.
        const float u0 = -0.5f * along + (i + 0.2f) * (along / bays), u1 = u0 + 0.6f * (along / bays);
        // Windows are 1.7 tall in floors of 3.2. On the floors that floorsOf() fits in by
        // division, the topmost window ends at least 1.8 below the wall's top.
        const float y0 = 1.2f + f * floorH, y1 = y0 + 1.7f;
        glass.setColor(window * r.range(0.75f, 1.1f));
        // Slightly in front of the wall, because panes at equal depth would flicker against it.
        const float o = half + 0.03f;
        if (onX)
          glass.panelFacingAway({sign * o, y0, u0}, {sign * o, y0, u1}, {sign * o, y1, u1}, {sign * o, y1, u0},
                               {0, y0, 0});
        else
          glass.panelFacingAway({u0, y0, sign * o}, {u1, y0, sign * o}, {u1, y1, sign * o}, {u0, y1, sign * o},
                               {0, y0, 0});
      }
  };
  for (float s : {-1.0f, 1.0f}) {
    // The faces looking along x are as wide as size.z and sit half of size.x out; the next call is
    // the other way round.
    face(size.z, 0.5f * size.x, true, s);
    face(size.x, 0.5f * size.z, false, s);
  }
}

// --- Themes ------------------------------------------------------------------

void applyTheme(const Theme& t, Camera* camera, Light* light) {
  if (camera) {
    camera->skyTop = t.skyTop;
    camera->skyHorizon = t.skyHorizon;
    camera->skyGround = t.skyGround;
    camera->clearToSky = true;
    camera->fogStart = t.fogStart;
    camera->fogEnd = t.fogEnd;
    // Mountains stand beyond the fog; the far plane keeps them.
    camera->farClipPlane = std::max(camera->farClipPlane, 2200.0f);
  }
  if (light) {
    light->transform().setEulerAngles(t.sunEuler);
    light->color = t.sunColor;
    light->intensity = t.sunIntensity;
    light->ambientSky = t.ambientSky;
    light->ambientGround = t.ambientGround;
  }
}

RoadLook themedRoad(const Theme& t) {
  RoadLook r;
  r.verge = t.verge;
  // Darker lines than RoadLook's near-white default, so they don't stand out as if lit.
  if (t.night) r.lines = glm::vec3(0.8f);
  return r;
}

// --- Roadside ----------------------------------------------------------------

namespace {

// Each variant is built once per addRoadside() call. The chunks then append transformed copies of
// it, so variety comes from turning, scaling and tinting.
struct Props {
  std::vector<std::shared_ptr<MeshData>> tall;   // trees, cacti
  std::vector<std::shared_ptr<MeshData>> small;  // rocks, bushes
};

Props propsFor(const Theme& t) {
  Props p;
  // Kinds that leave a list empty are allowed: the city adds no small props, and the loops that
  // pick from a list check for that first.
  switch (t.roadside) {
    case Roadside::Countryside:
      for (float h : {7.0f, 9.0f, 11.0f}) p.tall.push_back(roundTree(h, {0.25f, 0.5f, 0.2f}));
      p.tall.push_back(pineTree(10.0f, {0.17f, 0.38f, 0.18f}));
      p.small.push_back(rock(1.2f, {0.5f, 0.5f, 0.48f}, 1));
      break;
    case Roadside::Forest:
    case Roadside::Stadium:
      for (float h : {9.0f, 12.0f, 15.0f}) p.tall.push_back(pineTree(h, {0.15f, 0.36f, 0.17f}));
      p.tall.push_back(roundTree(9.0f, {0.22f, 0.45f, 0.18f}));
      p.small.push_back(rock(1.4f, {0.45f, 0.46f, 0.45f}, 2));
      break;
    case Roadside::Snow:
      for (float h : {8.0f, 11.0f, 14.0f}) p.tall.push_back(pineTree(h, {0.14f, 0.3f, 0.18f}, true));
      p.small.push_back(rock(1.5f, {0.85f, 0.88f, 0.92f}, 3));
      break;
    case Roadside::Desert:
      for (float h : {2.5f, 3.5f, 4.5f}) p.tall.push_back(cactus(h));
      for (uint32_t s = 0; s < 3; ++s) p.small.push_back(rock(1.5f + s, {0.7f, 0.5f, 0.34f}, 10 + s));
      break;
    case Roadside::Coast:
      for (float h : {7.0f, 8.5f, 10.0f}) p.tall.push_back(palmTree(h));
      p.small.push_back(rock(1.3f, {0.6f, 0.58f, 0.52f}, 4));
      break;
    case Roadside::Canyon:
      // Boulders of 6, 9, 12 and 15 count as tall here, so they are scattered in the band where
      // other themes have trees.
      for (uint32_t s = 0; s < 4; ++s) p.tall.push_back(rock(6.0f + 3.0f * s, {0.66f, 0.35f, 0.2f}, 20 + s));
      p.tall.push_back(cactus(3.0f));
      p.small.push_back(rock(1.5f, {0.6f, 0.36f, 0.22f}, 30));
      break;
    case Roadside::City:
    case Roadside::Industrial:
      p.tall.push_back(roundTree(7.0f, {0.24f, 0.45f, 0.2f}));
      break;
  }
  return p;
}

// A stretch of the roadside: what goes into its two meshes, in order. The
// placing (and every random draw) runs through the whole road first; the
// chunks' meshes are then made apart from each other, on worker threads,
// each from its own list in the same order as if made in one go.
struct Chunk {
  struct Op {
    // An operation is either a building, described by its size, colours and seed, or a finished
    // mesh to append with a transform and a tint. The fields of the other kind are left unused.
    bool building = false;
    bool glassGlows = false;             // a building's windows go to the glow mesh
    bool toGlow = false;                 // an appended mesh goes to the glow mesh
    std::shared_ptr<const MeshData> mesh;  // appended
    glm::mat4 transform{1.0f};
    glm::vec4 color{1.0f};
    glm::vec3 size{0.0f}, wall{0.0f}, window{0.0f};  // a building
    uint32_t seed = 0;
  };
  std::vector<Op> ops;
  MeshBuilder solid;
  MeshBuilder glow;
  std::shared_ptr<MeshData> solidMesh, glowMesh;  // made; null when empty

  struct Sizes {
    size_t solidVerts = 0, solidIdx = 0, glowVerts = 0, glowIdx = 0;
  };
  // What the two meshes will hold.
  Sizes sizes() const {
    // Follows make() without building anything. The result serves to reserve memory and, in a run
    // that draws nothing, to tell which of the two meshes would exist.
    size_t solidVerts = 0, solidIdx = 0, glowVerts = 0, glowIdx = 0;
    for (const Op& op : ops) {
      if (op.building) {
        const BuildingSize n = buildingVertices(op.size);
        solidVerts += n.walls;
        (op.glassGlows ? glowVerts : solidVerts) += n.windowVertices;
        continue;
      }
      (op.toGlow ? glowVerts : solidVerts) += op.mesh->positions.size();
      (op.toGlow ? glowIdx : solidIdx) += op.mesh->indices.size() / 3 * 3;
    }
    // Built walls have one index per vertex.
    for (const Op& op : ops)
      if (op.building) {
        // Wall counts go to the solid mesh in either case; the panes' indices follow their
        // vertices to whichever mesh takes the glass.
        const BuildingSize n = buildingVertices(op.size);
        solidIdx += n.walls;
        (op.glassGlows ? glowIdx : solidIdx) += n.windowIndices;
      }
    return {solidVerts, solidIdx, glowVerts, glowIdx};
  }

  // Touches this chunk alone and merely reads the shared prop meshes, which is what lets several
  // threads run it for different chunks without a lock.
  void make() {
    // Each mesh's final size first: no growing copies, no copy to shrink.
    const Sizes n = sizes();
    solid.reserveMore(n.solidVerts, n.solidIdx);
    glow.reserveMore(n.glowVerts, n.glowIdx);
    for (const Op& op : ops) {
      if (op.building) {
        // By day this is the solid builder itself, and the walls and panes end up in one mesh.
        MeshBuilder& glass = op.glassGlows ? glow : solid;
        solid.transform = glass.transform = op.transform;
        addBuilding(solid, glass, op.size, op.wall, op.window, op.seed);
        continue;
      }
      MeshBuilder& b = op.toGlow ? glow : solid;
      b.transform = op.transform;
      // Set for every operation, because a building before it leaves the builder with its last
      // window colour.
      b.color = op.color;
      b.append(*op.mesh);
    }
    // Lets go of the prop meshes. From here on sizes() would report zero, so it has to be asked
    // before.
    ops.clear();
    // An empty chunk mesh stays null, and addRoadside() creates no object for it.
    if (solid.vertexCount() > 0) solidMesh = std::move(solid).build();
    if (glow.vertexCount() > 0) glowMesh = std::move(glow).build();
  }
};

constexpr size_t kChunkThreads = 4;

}  // namespace

void addRoadside(Object& parent, const Theme& t, const RoadLook& road, float zFrom, float zTo, uint32_t seed,
                 bool drawn) {
  Rng rng(seed);
  if (zTo < zFrom) std::swap(zFrom, zTo);
  const Props props = propsFor(t);
  std::map<int, Chunk> chunks;
  auto chunkAt = [&](float z) -> Chunk& { return chunks[static_cast<int>(std::floor(z / kChunkLength))]; };
  auto put = [&](Chunk& c, bool glow, const std::shared_ptr<MeshData>& mesh, const glm::vec3& at, float heading,
                 float scale, const glm::vec3& tint) {
    Chunk::Op op;
    op.toGlow = glow;
    op.mesh = mesh;
    op.transform = placeAt(at, heading, scale);
    op.color = glm::vec4(tint, 1.0f);
    c.ops.push_back(std::move(op));
  };
  const float edge = road.halfWidth();
  const bool built = t.roadside == Roadside::City || t.roadside == Roadside::Industrial;

  // Lamp posts along the verge in built-up places and at the stadium; at
  // night their heads glow.
  if (built || t.roadside == Roadside::Stadium || t.night) {
    const LampParts lamp = lampParts(8.0f);
    for (float z = std::ceil(zFrom / 40.0f) * 40.0f; z <= zTo; z += 40.0f)
      for (float side : {-1.0f, 1.0f}) {
        Chunk& c = chunkAt(z);
        // The chase camera rides about 6 m right of the player's lane: on
        // that side the posts stand beyond its line of sight.
        const float out = side > 0 ? kCameraClearX : road.halfAsphalt() + road.kerbWidth + 1.5f;
        const glm::vec3 at(side * out, 0, z);
        const float heading = side > 0 ? 180.0f : 0.0f;
        put(c, false, lamp.pole, at, heading, 1.0f, glm::vec3(1.0f));
        put(c, t.night, lamp.head, at, heading, 1.0f, glm::vec3(1.0f));
      }
  }

  if (built) {
    // Rows of buildings set back from the verge, taller further out.
    const bool industrial = t.roadside == Roadside::Industrial;
    const glm::vec3 walls[] = {hex(0xb9b2a6), hex(0x8f96a0), hex(0xc7a48a), hex(0x9fa89a), hex(0x7d7f88)};
    const glm::vec3 window = t.night ? hex(0xffd98a) : hex(0x5a7896);
    for (float side : {-1.0f, 1.0f})
      for (int row = 0; row < 2; ++row) {
        float z = zFrom + rng.range(0.0f, 20.0f);
        while (z < zTo) {
          const float w = industrial ? rng.range(25.0f, 45.0f) : rng.range(14.0f, 26.0f);
          const float d = industrial ? rng.range(20.0f, 35.0f) : rng.range(14.0f, 24.0f);
          const float h = industrial ? rng.range(8.0f, 14.0f) : rng.range(12.0f, 30.0f) * (1.0f + row * 0.8f);
          const float x = side * (edge + 6.0f + row * 35.0f + 0.5f * w);
          const glm::vec3 wall = industrial ? hex(0x8a8c88) * rng.range(0.85f, 1.1f) : walls[rng.below(5)];
          Chunk::Op op;
          op.building = true;
          op.glassGlows = t.night;
          op.transform = placeAt({x, 0, z + 0.5f * d}, 90.0f, 1.0f);
          op.size = {w, h, d};
          op.wall = wall;
          op.window = window;
          op.seed = static_cast<uint32_t>(rng.next());
          chunkAt(z).ops.push_back(std::move(op));
          z += d + rng.range(4.0f, 14.0f);
        }
      }
    // Street trees between lamp posts.
    if (!props.tall.empty())
      for (float z = zFrom + 20.0f; z <= zTo; z += 40.0f)
        for (float side : {-1.0f, 1.0f})
          put(chunkAt(z), false, props.tall[0], {side * (edge - 3.0f), 0, z}, rng.range(0.0f, 360.0f),
              rng.range(0.8f, 1.1f), glm::vec3(rng.range(0.85f, 1.1f)));
  } else if (t.roadside == Roadside::Stadium) {
    const auto stand = grandstand(60.0f, seed);
    for (float z = std::max(zFrom, -100.0f) + 30.0f; z < std::min(zTo, 460.0f); z += 64.0f)
      for (float side : {-1.0f, 1.0f})
        put(chunkAt(z), false, stand, {side * (edge + 2.0f), 0, z}, side > 0 ? 0.0f : 180.0f, 1.0f,
            glm::vec3(1.0f));
  }

  if (!built && !props.tall.empty()) {
    // Trees (or cacti, or boulders) scattered in a band beyond the verge,
    // thicker near the road so the speed shows.
    const float spacing = 7.0f / std::max(t.propDensity, 0.1f);
    for (float side : {-1.0f, 1.0f})
      for (float z = zFrom; z < zTo; z += spacing * rng.range(0.6f, 1.4f)) {
        if (t.roadside == Roadside::Stadium && z > -100.0f && z < 460.0f) continue;
        const float out = edge + 2.0f + 70.0f * std::pow(rng.uniform(), 1.6f);
        const auto& mesh = props.tall[static_cast<size_t>(rng.below(static_cast<int>(props.tall.size())))];
        put(chunkAt(z), false, mesh, {side * out, 0, z + rng.range(-2.0f, 2.0f)}, rng.range(0.0f, 360.0f),
            rng.range(0.8f, 1.25f), glm::vec3(rng.range(0.85f, 1.12f)));
      }
  }
  if (!props.small.empty()) {
    for (float side : {-1.0f, 1.0f})
      for (float z = zFrom; z < zTo; z += rng.range(10.0f, 30.0f)) {
        const float out = edge + rng.range(0.5f, 40.0f);
        const auto& mesh = props.small[static_cast<size_t>(rng.below(static_cast<int>(props.small.size())))];
        put(chunkAt(z), false, mesh, {side * out, 0, z}, rng.range(0.0f, 360.0f), rng.range(0.6f, 1.3f),
            glm::vec3(rng.range(0.9f, 1.1f)));
      }
  }

  // The chunks' meshes, made side by side by a few threads, this one
  // among them (each thread that allocates keeps a heap of its own).
  if (drawn) {
    std::vector<Chunk*> all;
    for (auto& [index, c] : chunks) all.push_back(&c);
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kChunkThreads);
    auto share = [&all, threads](size_t first) {
      for (size_t i = first; i < all.size(); i += threads) all[i]->make();
    };
    std::vector<std::future<void>> making;
    for (size_t t = 1; t < threads; ++t) making.push_back(eng::later(share, t));
    share(0);
    for (auto& m : making) m.get();
  }

  Material solid;
  Material glow;
  glow.unlit = true;
  for (auto& [index, c] : chunks) {
    const Chunk::Sizes n = drawn ? Chunk::Sizes{} : c.sizes();
    if (c.solidMesh || n.solidVerts > 0) {
      Object& o = *parent.createChild("Roadside");
      o.add<MeshFilter>(drawn ? drawOnly(std::move(c.solidMesh)) : unmade());
      o.add<MeshRenderer>(solid);
    }
    if (c.glowMesh || n.glowVerts > 0) {
      Object& o = *parent.createChild("RoadsideLights");
      o.add<MeshFilter>(drawn ? drawOnly(std::move(c.glowMesh)) : unmade());
      o.add<MeshRenderer>(glow);
    }
  }
}

void addBackdrop(Object& parent, const Theme& t, float zFrom, float zTo, uint32_t seed, bool drawn) {
  Rng rng(seed);
  if (zTo < zFrom) std::swap(zFrom, zTo);
  const float mid = 0.5f * (zFrom + zTo);
  {
    Object& g = *parent.createChild("Ground");
    // Unlike the other scenery the ground is made in either case and not marked as draw-only.
    g.add<MeshFilter>(std::shared_ptr<const MeshData>(groundPlane(8000.0f, t.ground)));
    Material m;
    m.grain = 0.5f;
    g.add<MeshRenderer>(m);
    g.transform.setLocalPosition({0.0f, 0.0f, mid});
  }
  // Mountains: ridges of low-poly peaks far out on both sides and beyond
  // both ends, tinted toward the horizon (they stand past the fog, which
  // would otherwise swallow them).
  MeshBuilder peaks;
  const glm::vec3 rockColor = mix(t.mountains, t.skyHorizon, 0.35f);
  const glm::vec3 snow = mix(glm::vec3(0.95f, 0.97f, 1.0f), t.skyHorizon, 0.3f);
  auto peak = [&](const glm::vec3& at, float radius, float height) {
    peaks.setColor(rockColor * rng.range(0.88f, 1.08f));
    peaks.transform = glm::rotate(glm::mat4(1.0f), rng.range(0.0f, kTwoPi), glm::vec3(0, 1, 0));
    peaks.cone(at, {0, height, 0}, radius, 0.0f, 6);
    // At 62 percent of the height the peak's radius has shrunk to 38 percent. The cap starts there
    // and is 0.5 larger, so it lies just over the rock instead of within it. For a radius of 300
    // and a height of 200 it begins at 124 with a radius of 114.5. It shares the peak's transform,
    // so the six sides line up.
    if (t.snowCaps) {
      peaks.setColor(snow);
      peaks.cone(at + glm::vec3(0, height * 0.62f, 0), {0, height * 0.38f + 0.5f, 0}, radius * 0.38f + 0.5f, 0.0f,
                 6);
    }
  };
  // Skipping the draws is harmless, as this generator belongs to this call and nothing made in an
  // undrawn run depends on it.
  if (drawn) {
    for (float side : {-1.0f, 1.0f})
      for (float z = zFrom - 900.0f; z < zTo + 900.0f; z += rng.range(120.0f, 220.0f))
        peak({side * rng.range(850.0f, 1150.0f), -5.0f, z}, rng.range(160.0f, 320.0f), rng.range(90.0f, 260.0f));
    for (float end : {zFrom - 1100.0f, zTo + 1100.0f})
      for (float x = -900.0f; x <= 900.0f; x += rng.range(160.0f, 260.0f))
        peak({x, -5.0f, end + rng.range(-80.0f, 80.0f)}, rng.range(160.0f, 300.0f), rng.range(80.0f, 220.0f));
  }
  {
    Object& m = *parent.createChild("Mountains");
    m.add<MeshFilter>(drawn ? drawOnly(std::move(peaks).build()) : unmade());
    Material mat;
    mat.fog = false;
    m.add<MeshRenderer>(mat);
  }
  // Clouds: flattened white blobs high up (none at night).
  if (!t.night) {
    MeshBuilder clouds;
    const glm::vec3 white = mix(glm::vec3(1.0f), t.skyHorizon, 0.25f);
    // In an undrawn run the loop ends at once, but the object is still created below with an
    // unmade mesh. Otherwise there are 28 clouds of 4 puffs, and at detail 1 each puff has 80
    // faces.
    for (int i = 0; drawn && i < 28; ++i) {
      const glm::vec3 c(rng.range(-1400.0f, 1400.0f), rng.range(260.0f, 420.0f), rng.range(zFrom - 800, zTo + 800));
      for (int puff = 0; puff < 4; ++puff) {
        clouds.setColor(white * rng.range(0.93f, 1.0f));
        // The shifts are smaller than the puffs are wide along x, so the four usually run into one
        // another and read as a single cloud.
        clouds.sphere(c + glm::vec3(rng.range(-60.0f, 60.0f), rng.range(-8.0f, 10.0f), rng.range(-30.0f, 30.0f)),
                      glm::vec3(rng.range(40.0f, 80.0f), rng.range(14.0f, 24.0f), rng.range(30.0f, 50.0f)), 1);
      }
    }
    Object& o = *parent.createChild("Clouds");
    o.add<MeshFilter>(drawn ? drawOnly(std::move(clouds).build()) : unmade());
    Material mat;
    mat.unlit = true;
    mat.fog = false;
    o.add<MeshRenderer>(mat);
  }
}

}  // namespace eng::content
