#pragma once
// The scenes by the names the code uses, and the build order the code relies
// on: the ten race levels sit at build indices 3..12 in order (the level
// select and the car-strength warning address them by index), and no race
// scene is at index 0, which the garage's return path reads as "no race".
#include <string>
#include <string_view>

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

inline constexpr int kMenuIndex = 0;
inline constexpr int kStoreIndex = 1;
inline constexpr int kLevelsIndex = 2;
inline constexpr int kFirstLevelIndex = 3;  // "level1"
inline constexpr int kLastLevelIndex = 12;  // "level10"
inline constexpr int kLevelTutorialIndex = 13;
inline constexpr int kStoreMulIndex = 14;
inline constexpr int kLevel11Index = 15;

inline constexpr int kLevelCount = 10;

// "level1".."level10" for k = 1..10.
inline std::string levelName(int k) { return "level" + std::to_string(k); }
// Build index of race level k (1..10).
inline constexpr int levelIndex(int k) { return k + 2; }
// The level number 1..10 of a scene name, or 0 when it is not one of the ten.
int levelNumber(std::string_view sceneName);

}  // namespace scenes
