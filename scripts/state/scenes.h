#pragma once
// The scenes by the names the code uses, and the build order the code relies
// on: the race levels sit at build indices 3, 4, ... in order (the level
// select and the car-strength warning address them by index; with ten
// levels 3..12, the tutorial 13, the two-player garage 14 and race 15), and
// no race scene is at index 0, which the garage's return path reads as "no
// race".
#include <string>
#include <string_view>

#include "scripts/state/levels.h"

namespace scenes {

inline constexpr std::string_view kMenu = "menu";
inline constexpr std::string_view kStore = "store";
inline constexpr std::string_view kLevels = "levels";
inline constexpr std::string_view kLevelTutorial = "levelTutorial";
inline constexpr std::string_view kStoreMul = "storemul";
inline constexpr std::string_view kLevel11 = "level11";  // the two-player race
// The drift runs by itself in these two.
inline constexpr std::string_view kLevel1 = "level1";
inline constexpr std::string_view kLevel2 = "level2";

// The levels' count comes from their table; the scenes after them in the
// build list follow on.
inline constexpr int kLevelCount = static_cast<int>(levelTable().size());

inline constexpr int kMenuIndex = 0;
inline constexpr int kStoreIndex = 1;
inline constexpr int kLevelsIndex = 2;
inline constexpr int kFirstLevelIndex = 3;                               // "level1"
inline constexpr int kLastLevelIndex = kFirstLevelIndex + kLevelCount - 1;  // the last level
inline constexpr int kLevelTutorialIndex = kLastLevelIndex + 1;
inline constexpr int kStoreMulIndex = kLastLevelIndex + 2;
inline constexpr int kLevel11Index = kLastLevelIndex + 3;

// The scene name of race level k (1..kLevelCount), or "" for another k.
std::string levelName(int k);
// Build index of race level k.
inline constexpr int levelIndex(int k) { return kFirstLevelIndex + k - 1; }
// The level number of a scene name, or 0 when it is not one of the levels.
int levelNumber(std::string_view sceneName);

}  // namespace scenes
