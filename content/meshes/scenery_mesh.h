#pragma once
// Roadside props (trees, cacti, rocks, buildings, lamp posts, grandstands),
// the far backdrop (mountains, clouds), and the themes that dress a level:
// its sky, sun, ground and the kind of roadside it has.
#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "content/meshes/road_mesh.h"
#include "content/meshes/theme.h"
#include "platform/core/mesh.h"

namespace eng {
class Object;
class Camera;
class Light;
}  // namespace eng

namespace eng::content {

class MeshBuilder;

// --- Props (each stands on the ground at its origin) ----------------------
std::shared_ptr<MeshData> pineTree(float height, const glm::vec3& leaves, bool snow = false);
std::shared_ptr<MeshData> roundTree(float height, const glm::vec3& leaves);
std::shared_ptr<MeshData> palmTree(float height);
std::shared_ptr<MeshData> cactus(float height);
std::shared_ptr<MeshData> rock(float size, const glm::vec3& color, uint32_t seed);
std::shared_ptr<MeshData> lampPost(float height);
// A grandstand along z (its front faces -x), with a crowd of coloured dots.
std::shared_ptr<MeshData> grandstand(float length, uint32_t seed);

// A block of a building with rows of windows. The windows are a mesh of
// their own so that at night they can be drawn glowing (unlit).
struct BuildingMeshes {
  std::shared_ptr<MeshData> walls;
  std::shared_ptr<MeshData> windows;
};
BuildingMeshes building(const glm::vec3& size, const glm::vec3& wall, const glm::vec3& window, uint32_t seed);
// The same building straight into two builders, placed by their transforms
// (which must be the same): the roadside's rows of buildings skip a mesh of
// their own per block. walls and windows may be one builder.
void addBuilding(MeshBuilder& walls, MeshBuilder& windows, const glm::vec3& size, const glm::vec3& wall,
                 const glm::vec3& window, uint32_t seed);
// How many vertices addBuilding gives the walls (one index each) and the
// windows (four corners and six indices each).
struct BuildingSize {
  size_t walls, windowVertices, windowIndices;
};
BuildingSize buildingVertices(const glm::vec3& size);

// --- Themes (content/meshes/theme.h) ---------------------------------------

// Sky, fog and sun from the theme; either pointer may be null.
void applyTheme(const Theme& theme, Camera* camera, Light* light);

// The road dressed for the theme: the road look's verge colour.
RoadLook themedRoad(const Theme& theme);

// Props along both sides of the road from zFrom to zTo, merged into a few
// meshes per stretch of road (few draw calls, culled by stretch), as
// children of parent. The same seed gives the same roadside. The meshes are
// drawOnly: the renderer frees their vertices once it has drawn them. For a
// run that draws nothing (drawn false) they are never made: the same
// objects get empty meshes, as drawn ones are once on the GPU.
void addRoadside(Object& parent, const Theme& theme, const RoadLook& road, float zFrom, float zTo, uint32_t seed,
                 bool drawn = true);

// The ground plane, mountains on the horizon and clouds, around the stretch
// of road from zFrom to zTo. The mountains and clouds are drawOnly, made
// only when drawn, as the roadside's.
void addBackdrop(Object& parent, const Theme& theme, float zFrom, float zTo, uint32_t seed, bool drawn = true);

}  // namespace eng::content
