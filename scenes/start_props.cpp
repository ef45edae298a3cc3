#include "scenes/start_props.h"

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "content/meshes/mesh_builder.h"
#include "platform/core/engine.h"
#include "platform/core/mesh.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_set.h"
#include "scripts/track/deformation.h"
#include "scripts/track/track_layout.h"
#include "scripts/ui/tiger_rotor_rotation.h"

namespace {

using eng::content::MeshBuilder;
using eng::content::hex;

// The crate's mesh is 4 units a side and the crate stands at half scale: a
// dent one unit deep is half a metre, over a face cut into a grid fine
// enough to bend.
constexpr float kCrateUnits = 4.0f;
constexpr float kCrateScale = 0.5f;
constexpr int kCrateCells = 8;
// Where the drum starts and the crate stands, on the verge left of the
// start line, and how fast the drum rolls out (its speed is the dent's
// radius, in the crate's units).
const glm::vec3 kDrumStart{-track::kRoadHalfWidth - 1.6f, 0.45f, -4.0f};
const glm::vec3 kCrateAt{-track::kRoadHalfWidth - 5.2f, 1.0f, -4.0f};
constexpr float kDrumSpeed = 1.6f;

std::shared_ptr<const eng::MeshData> crateMesh() {
  static const std::shared_ptr<const eng::MeshData> m = [] {
    MeshBuilder b;
    const float h = 0.5f * kCrateUnits;
    const float step = kCrateUnits / kCrateCells;
    // Each face a grid of planks, alternating two woods.
    auto face = [&](glm::vec3 origin, glm::vec3 u, glm::vec3 v) {
      for (int i = 0; i < kCrateCells; ++i)
        for (int j = 0; j < kCrateCells; ++j) {
          b.setColor(hex(j % 2 ? 0xa8743a : 0x94622e));
          const glm::vec3 a = origin + u * (i * step) + v * (j * step);
          b.quad(a, a + v * step, a + u * step + v * step, a + u * step);
        }
    };
    face({-h, -h, -h}, {1, 0, 0}, {0, 1, 0});  // back (-z)
    face({h, -h, h}, {-1, 0, 0}, {0, 1, 0});   // front (+z)
    face({-h, -h, h}, {0, 0, -1}, {0, 1, 0});  // left (-x)
    face({h, -h, -h}, {0, 0, 1}, {0, 1, 0});   // right (+x)
    face({-h, h, -h}, {1, 0, 0}, {0, 0, 1});   // top
    face({-h, -h, h}, {1, 0, 0}, {0, 0, -1});  // bottom
    return b.build();
  }();
  return m;
}

std::shared_ptr<const eng::MeshData> drumMesh() {
  static const std::shared_ptr<const eng::MeshData> m = [] {
    MeshBuilder b;
    b.setColor(hex(0x2a62b8));
    b.cylinder({0, -0.45f, 0}, {0, 0.9f, 0}, 0.3f, 14);
    b.setColor(hex(0xd8d8d8));
    for (float y : {-0.15f, 0.15f}) b.cylinder({0, y - 0.03f, 0}, {0, 0.06f, 0}, 0.31f, 14, false);
    return b.build();
  }();
  return m;
}

std::shared_ptr<const eng::MeshData> beaconMesh() {
  static const std::shared_ptr<const eng::MeshData> m = [] {
    MeshBuilder b;
    b.setColor(hex(0x303236));
    b.cylinder({0, 0, 0}, {0, 0.15f, 0}, 0.22f, 10);
    b.setColor(hex(0xffa21a));
    b.box({0, 0.32f, 0.12f}, {0.3f, 0.3f, 0.06f});  // the lamp's lit face, swept round
    b.cylinder({0, 0.15f, 0}, {0, 0.35f, 0}, 0.16f, 10);
    return b.build();
  }();
  return m;
}

}  // namespace

void buildStartProps(eng::Engine& engine) {
  eng::Object& props = engine.createObject("StartProps");

  eng::Object& crate = *props.createChild("Crate");
  crate.transform.setLocalPosition(kCrateAt);
  crate.transform.setLocalScale(glm::vec3(kCrateScale));
  crate.add<eng::MeshFilter>(crateMesh());
  eng::Material wood;
  wood.grain = 0.4f;
  crate.add<eng::MeshRenderer>(wood);
  crate.add<eng::BoxCollider>().size = glm::vec3(kCrateUnits);

  // The drum rolls away from the road, so after the knock it goes on into
  // the field, never toward the cars.
  eng::Object& drum = *props.createChild("Drum");
  drum.transform.setLocalPosition(kDrumStart);
  drum.transform.setLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)));  // its +z is the world's -x
  drum.add<eng::MeshFilter>(drumMesh());
  drum.add<eng::MeshRenderer>();
  auto& box = drum.add<eng::BoxCollider>();
  box.size = {0.6f, 0.9f, 0.6f};
  drum.add<eng::Rigidbody>().isKinematic = true;
  drum.add<deformation>().relativeVelocity = {0.0f, 0.0f, kDrumSpeed};

  // Beacons on the start gantry's posts, sweeping round.
  for (float side : {-1.0f, 1.0f}) {
    eng::Object& beacon = *props.createChild(side < 0 ? "BeaconL" : "BeaconR");
    beacon.transform.setLocalPosition({side * track::kGantryPostX, 6.75f, track::kStartGantryZ});
    beacon.add<eng::MeshFilter>(beaconMesh());
    eng::Material lamp;
    lamp.unlit = true;
    beacon.add<eng::MeshRenderer>(lamp);
    auto& spin = beacon.add<TigerRotorRotation>();
    spin.speed = side < 0 ? 300 : -300;
    spin.y = true;
    auto& glow = beacon.add<eng::SpriteSet>();
    glow.sprites.push_back({{0.0f, 0.32f, 0.3f}, 1.6f, {1.0f, 0.6f, 0.1f, 0.8f}, {}});
  }
}
