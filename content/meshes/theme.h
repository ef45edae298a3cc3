#pragma once
// A level's theme as plain numbers: its sky, fog, sun, ground and the kind of
// roadside it has. Each level's row carries one (scripts/state/levels.h);
// scenery_mesh.h dresses the road and the land from it and the level cards
// paint their pictures from it. Kept apart from the mesh builders so that the
// level table can hold a theme without them.
#include <glm/vec3.hpp>

#include "content/meshes/rgb.h"

namespace eng::content {

enum class Roadside { Countryside, Forest, Desert, Coast, City, Snow, Industrial, Canyon, Stadium };

struct Theme {
  const char* name = "";
  glm::vec3 skyTop{0.0f}, skyHorizon{0.0f}, skyGround{0.0f};
  float fogStart = 150.0f, fogEnd = 950.0f;
  glm::vec3 sunEuler{42.0f, 35.0f, 0.0f};  // the light's rotation (pitch down, heading)
  glm::vec3 sunColor{1.0f, 0.96f, 0.88f};
  float sunIntensity = 1.0f;
  glm::vec3 ambientSky{0.45f, 0.5f, 0.6f};
  glm::vec3 ambientGround{0.3f, 0.28f, 0.24f};
  glm::vec3 ground{0.0f};     // the wide ground plane
  glm::vec3 verge{0.0f};      // the strip beside the road
  glm::vec3 mountains{0.0f};
  bool snowCaps = false;
  bool night = false;     // windows and lamps glow
  Roadside roadside = Roadside::Countryside;
  float propDensity = 1.0f;
};

}  // namespace eng::content
