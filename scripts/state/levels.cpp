#include "scripts/state/levels.h"

#include "scripts/state/roster.h"
#include "scripts/state/scenes.h"

namespace {

// The opponents' power is what `dragrace --balance` settles on: see
// docs/balance.md for the races behind each number. From level 4 on the
// car-strength warning asks for a better car than the first.
const std::array<LevelSpec, 10> kLevels{{
    {1, "level1", "Green Meadows", 8000, roster::index("gtr"), 0, {0.86f, 0.12f, 0.10f}, 0.80f},
    {2, "level2", "Pine Forest", 8000, roster::index("gtr"), 0, {0.12f, 0.36f, 0.85f}, 0.87f},
    {3, "level3", "Desert Run", 10000, roster::index("gtr"), 0, {0.95f, 0.78f, 0.10f}, 0.884f},
    {4, "level4", "Coast Road", 10000, roster::index("skyline"), 1, {0.55f, 0.10f, 0.70f}, 0.872f},
    {5, "level5", "Downtown", 12000, roster::index("stylish"), 2, {0.95f, 0.45f, 0.05f}, 0.861f},
    {6, "level6", "Sunset Hills", 12000, roster::index("mustang"), 3, {0.08f, 0.62f, 0.60f}, 0.846f},
    {7, "level7", "Snow Pass", 14000, roster::index("mustang"), 3, {0.10f, 0.10f, 0.12f}, 0.859f},
    {8, "level8", "Dockyards", 14000, roster::index("mustang"), 3, {0.92f, 0.92f, 0.94f}, 0.872f},
    {9, "level9", "Neon Night", 16000, roster::index("limborghini"), 4, {0.95f, 0.10f, 0.55f}, 0.842f},
    {10, "level10", "Red Canyon", 16000, roster::index("chiron"), 6, {0.98f, 0.80f, 0.20f}, 0.883f},
}};

static_assert(kLevels.size() == scenes::kLevelCount);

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
