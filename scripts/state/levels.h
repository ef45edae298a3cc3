#pragma once
// The ten single-player levels, one row each: every fact of a level lives
// here and is handed down (the race manager pays the reward and judges the
// car-strength warning by it, the builders lay out the opponent and the
// scenery, the HUD shows the title, the balance run checks the promise).
//
// The opponents are tuned with `dragrace --balance` (docs/balance.md) so that
// the car-strength warning of each level tells the truth: the weakest car
// that the warning lets through wins with good shifts and a timely drift,
// the car below it does not. The sky, the land and the roadside of level k
// are the content's theme k (content/meshes/scenery_mesh.h).
#include <array>
#include <string_view>

#include <glm/vec3.hpp>

struct LevelSpec {
  int number;               // 1..10
  const char* scene;        // "level1" ..
  const char* title;        // shown in the intro
  int reward;               // cash paid for a win
  int weakestPassingCar;    // the roster index the car-strength warning lets through
  int opponentCar;          // roster index of the opponent's model
  glm::vec3 opponentColor;  // paint
  float opponentPower;      // scale on the opponent's engine torque
};

const std::array<LevelSpec, 10>& levelTable();
// The level of a scene name ("level3"), or null.
const LevelSpec* levelByScene(std::string_view scene);
// Level 1..10, or null.
const LevelSpec* levelByNumber(int number);
