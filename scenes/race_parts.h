#pragma once
// What the one- and two-player race scenes (level_scene.cpp, level11_scene.cpp)
// both stand on the road: the trigger volumes across the lanes, the camera
// past the end point that watches the cars come in, and the endless road's
// behaviour on the two sections.
#include <glm/vec3.hpp>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "scenes/road.h"

struct LevelSpec;

namespace race_parts {

// A trigger volume across both lanes at z.
eng::Object& trigger(eng::Engine& engine, const char* name, float z);

// Stands at `at` looking at `lookAt`, hidden until the finish line shows it
// and points it at a car. Tagged like the chase camera, which goes out of
// sight at the same moment, so whatever looks up the main camera from then
// on finds this one.
eng::Object& finishCamera(eng::Engine& engine, const LevelSpec& level, glm::vec3 at, glm::vec3 lookAt,
                          float fieldOfView);

// The endless road's behaviour (EnvironmentPatching or its twin) on the two sections.
template <class Patching>
Patching& endlessRoad(eng::Engine& engine, const Road& road) {
  auto& endless = engine.createObject("EndlessRoad").add<Patching>();
  endless.Patch1 = road.patch1;
  endless.Patch2 = road.patch2;
  return endless;
}

}  // namespace race_parts
