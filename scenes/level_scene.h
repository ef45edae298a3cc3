#pragma once
// The ten single-player level scenes, "level1".."level10" at build indices
// 3..12. One builder serves them all; the level table (scripts/state/levels.h)
// says what differs: the opponent and the scenery.
//
// The layout, in metres along the road (z forward, x right):
//   z = 0      start line; the player's lane at x = +2.5, the opponent's at
//              x = -2.5; every roster car stands in the player's lane,
//              inactive, for the car chooser; the start barriers at z = 3.6
//              and the start-light gantry at z = 9
//   z = 560    the drift point, a trigger across both lanes
//   z = 900    the slow-motion trigger, past the furthest a turning car slides
//   z = -130   the finish line on the way back, with the finish camera beyond
//   z = -150   the end point
// The road itself is two leap-frogging sections (scenes/road.h).
#include "scenes/hud.h"

namespace eng {
class Engine;
}
struct LevelSpec;
class GameMnger;

// What a scene built on a level adds to (the tutorial level's coach).
struct LevelScene {
  GameMnger* manager = nullptr;
  hud::Hud hud;
};

LevelScene buildLevel(eng::Engine& engine, const LevelSpec& level);
// Puts the ten levels into the build list.
void registerLevels(eng::Engine& engine);
