#pragma once
// The single-player levels, one row each: every fact of a level lives here
// and is handed down (the race manager pays the reward and judges the
// car-strength warning by it, the builders lay out the opponent and dress the
// road and the land in its theme, the level select paints its card from that
// theme, the HUD shows the title, the balance run checks the promise). The
// number of levels is the table's size: the build list, the level select's
// ring and the unlocking all count from it.
//
// The opponents are tuned with `dragrace --balance` (docs/balance.md) so that
// the car-strength warning of each level tells the truth: the weakest car
// that the warning lets through wins with good shifts and a timely drift,
// the car below it does not. From level 4 on the warning asks for a better
// car than the first.
#include <array>
#include <string_view>

#include <glm/vec3.hpp>

#include "content/meshes/theme.h"
#include "scripts/state/roster.h"

// The times a win must beat for each medal (scripts/state/medals.h): gold
// asks for perfect shifts in the car above the weakest that passes, silver for
// them in the weakest, bronze for a win a little short of that.
struct MedalTimes {
  float gold, silver, bronze;
};

struct LevelSpec {
  int number;               // 1, 2, ... in table order
  const char* scene;        // "level1" ..
  const char* title;        // shown in the intro
  int reward;               // cash paid for a win
  MedalTimes medalTimes;    // s, green light to end point: a win under each earns that medal
  int weakestPassingCar;    // the roster index the car-strength warning lets through
  int opponentCar;          // roster index of the opponent's model
  glm::vec3 opponentColor;  // paint
  float opponentPower;      // scale on the opponent's engine torque
  eng::content::Theme theme;  // sky, land and roadside; the card's picture is painted from it
};

namespace level_rows {
using eng::content::rgb;
using eng::content::Roadside;

// number, scene, title, reward, medal times, weakest passing car, opponent's
// car, its paint, its power (what `dragrace --balance` settles on:
// docs/balance.md gives the races behind each number), then the theme. The
// gold and silver times are a tenth or two over the perfect races of the car
// above the weakest passing one and of that car, which `--balance --check`
// holds them to.
inline constexpr auto kLevels = std::to_array<LevelSpec>({
    {1, "level1", "Green Meadows", 8000, {22.9f, 23.4f, 23.7f}, roster::index("gtr"), roster::index("gtr"), {0.86f, 0.12f, 0.10f}, 0.7415f,
     {.name = "countryside", .skyTop = rgb(0x3f7fd6), .skyHorizon = rgb(0xcfe3f2), .skyGround = rgb(0x93a77a),
      .ground = rgb(0x5f8f3e), .verge = rgb(0x6a9a45), .mountains = rgb(0x7592ab),
      .roadside = Roadside::Countryside}},
    {2, "level2", "Pine Forest", 8000, {22.9f, 23.4f, 23.7f}, roster::index("gtr"), roster::index("gtr"), {0.12f, 0.36f, 0.85f}, 0.771f,
     {.name = "forest", .skyTop = rgb(0x4a86c8), .skyHorizon = rgb(0xd6e6ee), .skyGround = rgb(0x7d9478),
      .ground = rgb(0x3f6b2e), .verge = rgb(0x4d7a35), .mountains = rgb(0x5d7a8c), .snowCaps = true,
      .roadside = Roadside::Forest, .propDensity = 1.4f}},
    {3, "level3", "Desert Run", 10000, {22.9f, 23.4f, 23.7f}, roster::index("gtr"), roster::index("gtr"), {0.95f, 0.78f, 0.10f}, 0.7977f,
     {.name = "desert", .skyTop = rgb(0x5d9ee0), .skyHorizon = rgb(0xf2dcb4), .skyGround = rgb(0xd8b686),
      .sunColor = {1.0f, 0.92f, 0.78f}, .sunIntensity = 1.1f, .ambientGround = {0.45f, 0.36f, 0.26f},
      .ground = rgb(0xd2a86a), .verge = rgb(0xc89b5e), .mountains = rgb(0xc0835a),
      .roadside = Roadside::Desert, .propDensity = 0.6f}},
    {4, "level4", "Coast Road", 10000, {22.3f, 22.9f, 23.2f}, roster::index("skyline"), roster::index("skyline"), {0.55f, 0.10f, 0.70f}, 0.7801f,
     {.name = "coast", .skyTop = rgb(0x2f86e0), .skyHorizon = rgb(0xbfe6f5), .skyGround = rgb(0xc9d6c8),
      .ambientGround = {0.45f, 0.42f, 0.34f}, .ground = rgb(0xe3d29c), .verge = rgb(0xd9c68f),
      .mountains = rgb(0x7fa0b8), .roadside = Roadside::Coast}},
    {5, "level5", "Downtown", 12000, {21.9f, 22.3f, 22.6f}, roster::index("stylish"), roster::index("stylish"), {0.95f, 0.45f, 0.05f}, 0.7538f,
     {.name = "city", .skyTop = rgb(0x5b8fc9), .skyHorizon = rgb(0xdde5ea), .skyGround = rgb(0x9aa0a4),
      .ground = rgb(0x6b6e70), .verge = rgb(0x7a7d80), .mountains = rgb(0x8b97a3), .roadside = Roadside::City}},
    {6, "level6", "Sunset Hills", 12000, {21.1f, 21.9f, 22.2f}, roster::index("mustang"), roster::index("mustang"), {0.08f, 0.62f, 0.60f}, 0.713f,
     {.name = "sunset", .skyTop = rgb(0x38406e), .skyHorizon = rgb(0xf39a52), .skyGround = rgb(0x6b4a4a),
      .fogEnd = 850.0f,
      .sunEuler = {9.0f, 160.0f, 0.0f}  /* low: ahead on the way out, behind on the way back */,
      .sunColor = {1.0f, 0.62f, 0.35f}, .ambientSky = {0.42f, 0.36f, 0.5f},
      .ambientGround = {0.3f, 0.22f, 0.2f}, .ground = rgb(0x4b5e30), .verge = rgb(0x55683a),
      .mountains = rgb(0x5a4a6a), .roadside = Roadside::Forest}},
    {7, "level7", "Snow Pass", 14000, {21.1f, 21.9f, 22.2f}, roster::index("mustang"), roster::index("mustang"), {0.10f, 0.10f, 0.12f}, 0.7195f,
     {.name = "snow", .skyTop = rgb(0x7aa7d6), .skyHorizon = rgb(0xeef3f7), .skyGround = rgb(0xdde4ea),
      .sunIntensity = 0.85f, .ambientSky = {0.6f, 0.66f, 0.75f}, .ambientGround = {0.5f, 0.52f, 0.56f},
      .ground = rgb(0xe9eef2), .verge = rgb(0xdfe6ec), .mountains = rgb(0xb8c6d6), .snowCaps = true,
      .roadside = Roadside::Snow}},
    {8, "level8", "Dockyards", 14000, {21.1f, 21.9f, 22.2f}, roster::index("mustang"), roster::index("mustang"), {0.92f, 0.92f, 0.94f}, 0.726f,
     {.name = "industrial", .skyTop = rgb(0x4c5a78), .skyHorizon = rgb(0xc9a98e), .skyGround = rgb(0x7b7168),
      .sunEuler = {18.0f, 120.0f, 0.0f}, .sunColor = {1.0f, 0.78f, 0.6f}, .ambientSky = {0.42f, 0.42f, 0.5f},
      .ground = rgb(0x5a5c58), .verge = rgb(0x62645f), .mountains = rgb(0x6a6f7a),
      .roadside = Roadside::Industrial}},
    {9, "level9", "Neon Night", 16000, {19.9f, 21.1f, 21.4f}, roster::index("limborghini"), roster::index("limborghini"), {0.95f, 0.10f, 0.55f}, 0.75f,
     {.name = "night", .skyTop = rgb(0x060b1e), .skyHorizon = rgb(0x2a3e66), .skyGround = rgb(0x10131c),
      .fogStart = 90.0f, .fogEnd = 750.0f, .sunEuler = {38.0f, 150.0f, 0.0f}  /* the moon */,
      .sunColor = {0.5f, 0.56f, 0.75f}, .sunIntensity = 0.7f, .ambientSky = {0.2f, 0.23f, 0.33f},
      .ambientGround = {0.12f, 0.11f, 0.12f}, .ground = rgb(0x1e2127), .verge = rgb(0x22262c),
      .mountains = rgb(0x151a28), .night = true, .roadside = Roadside::City}},
    {10, "level10", "Red Canyon", 16000, {18.7f, 19.0f, 19.3f}, roster::index("chiron"), roster::index("chiron"), {0.98f, 0.80f, 0.20f}, 0.841f,
     {.name = "canyon", .skyTop = rgb(0x4d86c6), .skyHorizon = rgb(0xf0c9a0), .skyGround = rgb(0xc98f6a),
      .sunEuler = {32.0f, 60.0f, 0.0f}, .sunColor = {1.0f, 0.88f, 0.72f},
      .ambientGround = {0.45f, 0.3f, 0.22f}, .ground = rgb(0xb5653a), .verge = rgb(0xa8603a),
      .mountains = rgb(0xa4532f), .roadside = Roadside::Canyon}},
});

// Numbered 1, 2, ... in order, each with a scene and a title: the build list
// and the level select rely on it.
constexpr bool numberedInOrder() {
  for (size_t i = 0; i < kLevels.size(); ++i)
    if (kLevels[i].number != static_cast<int>(i) + 1 || std::string_view(kLevels[i].scene).empty() ||
        std::string_view(kLevels[i].title).empty() || std::string_view(kLevels[i].theme.name).empty())
      return false;
  return !kLevels.empty();
}
static_assert(numberedInOrder(), "levels are numbered 1, 2, ... in table order, each with a scene, title and theme");

// Each medal asks for more than the one below it.
constexpr bool medalsRise() {
  for (const LevelSpec& l : kLevels)
    if (!(l.medalTimes.gold > 0.0f && l.medalTimes.gold < l.medalTimes.silver && l.medalTimes.silver < l.medalTimes.bronze))
      return false;
  return true;
}
static_assert(medalsRise(), "every level's gold time is under its silver time, and that under its bronze time");
}  // namespace level_rows

// Every level in number order; scenes::kLevelCount is its size.
inline constexpr const auto& levelTable() { return level_rows::kLevels; }
// The level of a scene name ("level3"), or null.
const LevelSpec* levelByScene(std::string_view scene);
// Level 1..scenes::kLevelCount, or null.
const LevelSpec* levelByNumber(int number);
