#include "scenes/scenery.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/meshes/road_mesh.h"
#include "content/meshes/scenery_mesh.h"
#include "platform/core/engine.h"
#include "platform/core/mesh.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "scripts/state/levels.h"

namespace {

// One drawn piece of the surroundings, as the content built it.
struct Piece {
  std::string name;
  std::shared_ptr<const eng::MeshData> mesh;
  eng::Material material;
  glm::vec3 position{0.0f};
};

uint32_t seedOf(const LevelSpec& level) { return 0x5eed0000u + static_cast<uint32_t>(level.number) * 7919u; }

// The last level built and its pieces.
int madeFor = -1;
std::vector<Piece> made;

std::vector<Piece> harvest(const eng::Object& parent) {
  std::vector<Piece> pieces;
  for (const auto& child : parent.children()) {
    auto* filter = child->get<eng::MeshFilter>();
    auto* renderer = child->get<eng::MeshRenderer>();
    if (!filter || !renderer) continue;
    pieces.push_back({child->name, filter->sharedMesh(), renderer->material, child->transform.localPosition()});
  }
  return pieces;
}

}  // namespace

void releaseKeptScenery() {
  made.clear();
  made.shrink_to_fit();
  madeFor = -1;
}

void applyLevelSky(eng::Camera& camera, const LevelSpec& level) {
  eng::content::applyTheme(level.theme, &camera, nullptr);
}

eng::Object& buildScenery(eng::Engine& engine, const LevelSpec& level) {
  const eng::content::Theme& theme = level.theme;
  eng::Object& root = engine.createObject("Scenery");
  eng::Object& sun = engine.createObject("Sun", &root);
  eng::content::applyTheme(theme, nullptr, &sun.add<eng::Light>());

  eng::Object& land = engine.createObject("Land", &root);
  // The last level built keeps its meshes, so a replay (or the next race of
  // a balance run on the same level) reuses them. Leaving the level for any
  // other scene lets them go (keepForReplay), before that scene is built.
  //
  // The roadside and the backdrop are drawOnly: once drawn, their vertices
  // live on in the renderer's GPU copies alone. A renderer that no longer
  // holds those (another window's) gets them made again.
  //
  // A run that draws nothing (headless) leaves them unmade, as if drawn;
  // should a run that draws come next, they are made then.
  const bool drawn = engine.app.drawsFrames;
  const eng::Renderer* renderer = engine.findSubsystem<eng::Renderer>();
  const bool drawable = std::all_of(made.begin(), made.end(), [&](const Piece& p) {
    return !p.mesh->released || (renderer && renderer->holdsGpuCopy(p.mesh));
  });
  if (madeFor != level.number || (drawn && !drawable)) {
    made.clear();
    eng::content::addBackdrop(land, theme, kSceneryFromZ, kSceneryToZ, seedOf(level), drawn);
    eng::content::addRoadside(land, theme, eng::content::themedRoad(theme), kSceneryFromZ, kSceneryToZ,
                              seedOf(level), drawn);
    made = harvest(land);
    madeFor = level.number;
    return root;
  }
  for (const Piece& p : made) {
    eng::Object& o = *land.createChild(p.name);
    o.add<eng::MeshFilter>(p.mesh);
    o.add<eng::MeshRenderer>(p.material);
    o.transform.setLocalPosition(p.position);
  }
  return root;
}
