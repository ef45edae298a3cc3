#pragma once
// The race HUD of the two-player level "level11", on the 1920x1080 reference
// canvas for a phone held sideways between two people: each player owns a
// half of the screen. The first player's dial sits bottom-left with the
// gear-up control and the booster beside it toward the middle, the second
// player's mirrored on the right; each name over its dial, each remark on
// its own side. Pause top-right, the progress bar along the top with both
// cars' markers, the countdown and skip-intro, the pause panel with both
// names and the result panel with the winner line.
//
// Keys: the first player's gear up A and booster S, the second's L and K;
// with two gamepads the first pad's A and X drive the first player, the
// second pad's the second. Pause Escape (the race manager's back key), skip
// Return, replay R, menu M.
#include "platform/core/object.h"

namespace eng {
class Engine;
}
class GameMngermul;
struct LevelSpec;

namespace hud {

struct TwoPlayerHud {
  eng::Object* canvas = nullptr;
  eng::Object* gamePlayUI = nullptr;
  eng::Object* gearUp[2] = {};
  eng::Object* booster[2] = {};
  eng::Object* needle[2] = {};
  eng::Object* marker[2] = {};
  eng::Object* pause = nullptr;
  eng::Object* missionComplete = nullptr;
  eng::Object* skip = nullptr;
  eng::Object* startCounter = nullptr;
};

// Builds the canvas, binds the controls to the race manager, sets its name
// and winner labels, and puts RpmDashboard (both needles) and the two gauges
// (ShiftingRemarks, otherShiftingRemarks) on gaugeObject.
TwoPlayerHud buildTwoPlayerHud(eng::Engine& engine, GameMngermul& manager, eng::Object& gaugeObject);

}  // namespace hud
