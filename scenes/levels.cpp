#include "scenes/levels.h"

namespace {

// The opponents' power is what `dragrace --balance` settles on: see
// docs/balance.md for the races behind each number.
const std::array<LevelSpec, 10> kLevels{{
    {1, "level1", "Green Meadows", 0, {0.86f, 0.12f, 0.10f}, 0.80f, 0},
    {2, "level2", "Pine Forest", 0, {0.12f, 0.36f, 0.85f}, 0.87f, 0},
    {3, "level3", "Desert Run", 0, {0.95f, 0.78f, 0.10f}, 0.884f, 0},
    {4, "level4", "Coast Road", 1, {0.55f, 0.10f, 0.70f}, 0.872f, 1},
    {5, "level5", "Downtown", 2, {0.95f, 0.45f, 0.05f}, 0.861f, 2},
    {6, "level6", "Sunset Hills", 3, {0.08f, 0.62f, 0.60f}, 0.846f, 3},
    {7, "level7", "Snow Pass", 3, {0.10f, 0.10f, 0.12f}, 0.859f, 3},
    {8, "level8", "Dockyards", 3, {0.92f, 0.92f, 0.94f}, 0.872f, 3},
    {9, "level9", "Neon Night", 4, {0.95f, 0.10f, 0.55f}, 0.842f, 4},
    {10, "level10", "Red Canyon", 6, {0.98f, 0.80f, 0.20f}, 0.883f, 6},
}};

}  // namespace

const std::array<LevelSpec, 10>& levelTable() { return kLevels; }

const LevelSpec* levelByScene(std::string_view scene) {
  for (const LevelSpec& l : kLevels)
    if (scene == l.scene) return &l;
  return nullptr;
}

const LevelSpec* levelByNumber(int number) {
  if (number < 1 || number > static_cast<int>(kLevels.size())) return nullptr;
  return &kLevels[static_cast<size_t>(number - 1)];
}
