#include "scenes/road.h"

#include <map>
#include <memory>

#include "content/meshes/mesh_builder.h"
#include "content/meshes/road_mesh.h"
#include "content/meshes/scenery_mesh.h"
#include "platform/anim/animation.h"
#include "platform/anim/animation_clip.h"
#include "platform/core/engine.h"
#include "platform/core/mesh.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "scripts/state/levels.h"
#include "scripts/track/road_cover.h"

using namespace track;

namespace {

using eng::content::MeshBuilder;
using eng::content::hex;
using MeshPtr = std::shared_ptr<const eng::MeshData>;

constexpr float kMarkingY = 0.045f;         // fixed markings lie over both sections
constexpr float kColliderDepth = 1.0f;
// The surfaces of the two sections, a little apart so the overlap does not flicker.
constexpr float kSurfaceY[2] = {0.010f, 0.028f};

void chevrons(MeshBuilder& b, float zFrom, float zTo, float pointing) {
  b.setColor(hex(0xffc21a));
  for (float z = zFrom; z < zTo; z += 6.0f)
    for (float lane : {kPlayerLaneX, kOpponentLaneX}) {
      const glm::vec3 tip{lane, kMarkingY, z + pointing * 1.5f};
      b.quadFacingAway({lane - 1.6f, kMarkingY, z}, tip, {lane, kMarkingY, z + pointing * 2.2f},
                       {lane - 1.6f, kMarkingY, z + pointing * 0.7f}, {0, -1, 0});
      b.quadFacingAway(tip, {lane + 1.6f, kMarkingY, z}, {lane + 1.6f, kMarkingY, z + pointing * 0.7f},
                       {lane, kMarkingY, z + pointing * 2.2f}, {0, -1, 0});
    }
}

MeshPtr markingsMesh() {
  static MeshPtr cache;
  if (cache) return cache;
  MeshBuilder b;
  chevrons(b, kDriftPointZ - 60.0f, kDriftPointZ - 4.0f, 1.0f);  // the turn is coming
  b.setColor(hex(0xffc21a));
  b.quadFacingAway({-kRoadHalfWidth, kMarkingY, kDriftPointZ - 0.4f}, {-kRoadHalfWidth, kMarkingY, kDriftPointZ + 0.4f},
                   {kRoadHalfWidth, kMarkingY, kDriftPointZ + 0.4f}, {kRoadHalfWidth, kMarkingY, kDriftPointZ - 0.4f},
                   {0, -1, 0});
  chevrons(b, kEndPointZ + 4.0f, kFinishLineZ - 2.0f, -1.0f);  // the last metres home
  cache = b.build();
  return cache;
}

// Two posts and a beam across the road, in the banner's colours.
void gantryFrame(MeshBuilder& b, float z, float beamY, glm::vec3 banner) {
  b.setColor(hex(0x2c2f34));
  for (float side : {-1.0f, 1.0f}) b.box({side * kGantryPostX, beamY * 0.5f, z}, {0.5f, beamY, 0.5f});
  b.box({0, beamY, z}, {kGantryPostX * 2.0f + 0.5f, 0.5f, 0.5f});
  b.setColor(banner);
  b.box({0, beamY + 1.0f, z}, {kGantryPostX * 1.2f, 1.6f, 0.2f});
}

MeshPtr startGantryMesh() {
  static MeshPtr cache;
  if (cache) return cache;
  MeshBuilder b;
  gantryFrame(b, 0.0f, 6.5f, hex(0xc8322a));
  // A dark housing per lane for the lights.
  b.setColor(hex(0x15161a));
  for (float lane : {kPlayerLaneX, kOpponentLaneX}) b.box({lane, 5.6f, 0.0f}, {2.6f, 1.2f, 0.5f});
  cache = b.build();
  return cache;
}

MeshPtr lampMesh(glm::vec3 colour) {
  MeshBuilder b;
  b.setColor(colour);
  b.box({0, 0, 0}, {0.6f, 0.6f, 0.12f});
  return b.build();
}

MeshPtr finishGantryMesh() {
  static MeshPtr cache;
  if (cache) return cache;
  MeshBuilder b;
  gantryFrame(b, kFinishLineZ, 6.5f, hex(0x1f6fd0));
  // A checkered border along the banner.
  for (int i = 0; i < 24; ++i) {
    b.setColor(i % 2 ? hex(0x111111) : hex(0xf4f4f4));
    const float x = -kGantryPostX * 1.2f + (static_cast<float>(i) + 0.5f) * kGantryPostX * 0.1f;
    b.box({x, 6.5f + 1.95f, kFinishLineZ}, {kGantryPostX * 0.1f, 0.3f, 0.24f});
  }
  cache = b.build();
  return cache;
}

MeshPtr driftGantryMesh() {
  static MeshPtr cache;
  if (cache) return cache;
  MeshBuilder b;
  gantryFrame(b, kDriftPointZ, 6.5f, hex(0xffc21a));
  b.setColor(hex(0x111111));
  for (int i = 0; i < 5; ++i)  // a turn-around arrow, in blocks
    b.box({-3.0f + static_cast<float>(i) * 1.5f, 7.5f, kDriftPointZ - 0.12f}, {0.9f, 0.5f, 0.05f});
  cache = b.build();
  return cache;
}

MeshPtr barrierMesh() {
  static MeshPtr cache;
  if (cache) return cache;
  MeshBuilder b;
  b.setColor(hex(0x2c2f34));
  for (float x : {-2.1f, 2.1f}) b.box({x, 0.45f, 0}, {0.15f, 0.9f, 0.15f});
  bool red = true;
  for (float x = -2.2f; x < 2.2f; x += 0.55f, red = !red) {
    b.setColor(red ? hex(0xd8342a) : hex(0xf2f2f2));
    b.box({x + 0.275f, 0.8f, 0}, {0.55f, 0.28f, 0.12f});
  }
  cache = b.build();
  return cache;
}

eng::Object& meshObject(eng::Engine& engine, eng::Object& parent, const char* name, MeshPtr mesh,
                        eng::Material material = {}) {
  eng::Object& o = engine.createObject(name, &parent);
  o.add<eng::MeshFilter>(std::move(mesh));
  o.add<eng::MeshRenderer>(material);
  return o;
}

std::shared_ptr<eng::AnimationClip> startLightsClip() {
  // Scale 0 is off: each lamp is shown only while its light is on.
  auto clip = std::make_shared<eng::AnimationClip>(kStartLightsClip, eng::WrapMode::Once);
  const glm::vec3 off(0.0f), on(1.0f);
  for (int i = 0; i < 3; ++i) {
    const float t = 2.0f + static_cast<float>(i);
    for (const char* lane : {"LightsA", "LightsB"})
      clip->scale(std::string(lane) + "/Red" + std::to_string(i + 1),
                  {{0.0f, off}, {t - 0.01f, off}, {t, on}, {4.99f, on}, {5.0f, off}});
  }
  for (const char* lane : {"LightsA", "LightsB"})
    clip->scale(std::string(lane) + "/Green", {{0.0f, off}, {4.99f, off}, {5.0f, on}, {9.0f, on}});
  return clip;
}

// The strip of one level, its verges in the level's colours; shared by both
// sections. Only the last level's strip is kept, for a replay; leaving the
// level for another scene lets it go (releaseKeptRoad).
int sectionFor = -1;
MeshPtr section;

MeshPtr sectionMesh(const LevelSpec& level) {
  if (!section || sectionFor != level.number) {
    section = eng::content::roadSection(eng::content::themedRoad(level.theme), kSectionTo - kSectionFrom);
    sectionFor = level.number;
  }
  return section;
}

MeshPtr lineMesh() {
  static const MeshPtr m = eng::content::chequeredLine(eng::content::RoadLook{}, 1.6f);
  return m;
}

}  // namespace

void releaseKeptRoad() {
  section.reset();
  sectionFor = -1;
}

Road buildRoad(eng::Engine& engine, const LevelSpec& level) {
  Road road;
  eng::Object& root = engine.createObject("Road");

  const float pivots[2] = {kFirstPivotZ, kSecondPivotZ};
  eng::MeshRenderer* lowerSurface = nullptr;
  for (int i = 0; i < 2; ++i) {
    eng::Object& patch = engine.createObject(i == 0 ? "Patch1" : "Patch2", &root);
    patch.transform.setLocalPosition({0.0f, 0.0f, pivots[i]});
    auto& ground = patch.add<eng::BoxCollider>();
    ground.size = {kRoadHalfWidth * 2.0f, kColliderDepth, kSectionTo - kSectionFrom};
    ground.center = {0.0f, -kColliderDepth * 0.5f, (kSectionFrom + kSectionTo) * 0.5f};
    eng::Object& surface = meshObject(engine, patch, "Surface", sectionMesh(level));
    surface.transform.setLocalPosition({0.0f, kSurfaceY[i], kSectionFrom});
    (i == 0 ? road.patch1 : road.patch2) = &patch;
    if (i == 0) lowerSurface = surface.get<eng::MeshRenderer>();
  }
  // The first section's surface lies lower: where the second lies over it,
  // it is left undrawn.
  auto& cover = root.add<RoadCover>();
  cover.lower = road.patch1;
  cover.upper = road.patch2;
  cover.lowerSurface = lowerSurface;
  meshObject(engine, root, "StartStripe", lineMesh()).transform.setLocalPosition({0.0f, kMarkingY - 0.012f, -0.8f});
  meshObject(engine, root, "FinishStripe", lineMesh())
      .transform.setLocalPosition({0.0f, kMarkingY - 0.012f, kFinishLineZ});

  eng::Material paint;
  paint.grain = 0.25f;
  meshObject(engine, root, "Markings", markingsMesh(), paint);
  meshObject(engine, root, "FinishGantry", finishGantryMesh());
  meshObject(engine, root, "DriftGantry", driftGantryMesh());

  // The start lights: housings on a gantry, lamps that the clip switches.
  eng::Object& gantry = meshObject(engine, root, "StartLights", startGantryMesh());
  gantry.transform.setLocalPosition({0.0f, 0.0f, kStartGantryZ});
  eng::Material lampLight;
  lampLight.unlit = true;
  static const MeshPtr kRed = lampMesh(hex(0xff2a1a));
  static const MeshPtr kGreen = lampMesh(hex(0x2aff5a));
  for (int lane = 0; lane < 2; ++lane) {
    eng::Object& lights = engine.createObject(lane == 0 ? "LightsA" : "LightsB", &gantry);
    lights.transform.setLocalPosition({lane == 0 ? kPlayerLaneX : kOpponentLaneX, 5.6f, -0.3f});
    for (int i = 0; i < 3; ++i) {
      eng::Object& red = meshObject(engine, lights, ("Red" + std::to_string(i + 1)).c_str(), kRed, lampLight);
      red.transform.setLocalPosition({-0.8f + 0.8f * static_cast<float>(i), 0.2f, 0.0f});
      red.transform.setLocalScale(glm::vec3(0.0f));
    }
    eng::Object& green = meshObject(engine, lights, "Green", kGreen, lampLight);
    green.transform.setLocalPosition({0.0f, -0.35f, 0.0f});
    green.transform.setLocalScale(glm::vec3(0.0f));
  }
  auto& anim = gantry.add<eng::Animation>();
  anim.playAutomatically = false;  // the race manager starts it with the countdown
  anim.addClip(startLightsClip());
  road.startLights = &gantry;

  // The start barriers in front of each car; lowered (hidden) at the start.
  constexpr float kBarrierZ = 3.6f;
  road.leftwall1 = &meshObject(engine, root, "leftwall1", barrierMesh());
  road.leftwall1->transform.setLocalPosition({kPlayerLaneX, 0.0f, kBarrierZ});
  road.leftwall2 = &meshObject(engine, root, "leftwall2", barrierMesh());
  road.leftwall2->transform.setLocalPosition({kOpponentLaneX, 0.0f, kBarrierZ});
  return road;
}

