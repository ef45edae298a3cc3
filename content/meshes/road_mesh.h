#pragma once
// The drag strip: asphalt with lane markings, kerbs and verges, in sections
// along +z, plus the lines and structures that stand on it (start line,
// finish line, start gantry, finish arch) and the wide ground around it.
#include <memory>

#include <glm/vec3.hpp>

#include "platform/core/mesh.h"

namespace eng::content {

struct RoadLook {
  float laneWidth = 5.0f;   // two lanes, centred at x = -2.5 and +2.5
  float shoulder = 1.2f;    // asphalt outside the edge lines
  float kerbWidth = 0.6f;
  float vergeWidth = 14.0f; // flat ground either side, beyond the kerbs
  glm::vec3 asphalt{0.22f, 0.225f, 0.24f};
  glm::vec3 lines{0.93f, 0.93f, 0.9f};
  glm::vec3 centreLine{0.95f, 0.78f, 0.18f};
  glm::vec3 kerbA{0.78f, 0.12f, 0.1f};
  glm::vec3 kerbB{0.94f, 0.94f, 0.92f};
  glm::vec3 verge{0.33f, 0.52f, 0.22f};

  float halfAsphalt() const { return laneWidth + shoulder; }
  float halfWidth() const { return halfAsphalt() + kerbWidth + vergeWidth; }
};

// A straight section from z = 0 to z = length, centred on x = 0, its surface
// at y = 0 (a thin slab, so it also makes a sound collision shape).
std::shared_ptr<MeshData> roadSection(const RoadLook& look, float length);

// Flat ground around everything, a square of the given size centred on the
// origin, its top at y = top (just below the road).
std::shared_ptr<MeshData> groundPlane(float size, const glm::vec3& color, float top = -0.04f);

// A chequered band across the asphalt at z = 0 (start and finish lines).
std::shared_ptr<MeshData> chequeredLine(const RoadLook& look, float depth = 1.2f);

// The start gantry over the road at z = 0: two posts, a truss, and a lamp
// tree between the lanes with staged lights for each lane (blue, amber,
// amber, amber, green) facing the cars (-z). The lamps are their own mesh so
// they can be drawn unlit.
struct GantryMeshes {
  std::shared_ptr<MeshData> frame;
  std::shared_ptr<MeshData> lamps;
};
GantryMeshes startGantry(const RoadLook& look);

// An arch over the road with a chequered banner, for the finish.
std::shared_ptr<MeshData> finishArch(const RoadLook& look, const glm::vec3& color);

}  // namespace eng::content
