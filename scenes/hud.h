#pragma once
// The race HUD of a single-player level, laid out on the 1920x1080 reference
// canvas for a phone held in landscape: the rev dial bottom-left (its needle
// turned by RpmDashboard, the shift window marked on it, the green and red
// shift lights, gear and speed), the big gear-up control bottom-right with the
// booster beside it, the drift button where the gear-up was while it shows,
// pause top-right, the progress bar along the top, the remarks in the middle,
// the 3-2-1 countdown, the skip-intro button and the four panels (pause,
// mission complete, mission failed, the car-strength warning).
//
// Every control has a key as well: gear up Space or Up, booster N or Shift,
// drift D, pause Escape (the race manager's back key), skip Return, and the
// panels' buttons their initials.
#include <glm/vec3.hpp>

#include "platform/core/object.h"
#include "platform/input/keys.h"

namespace eng {
class Engine;
class Selectable;
class Text;
class VehicleController;
}  // namespace eng
class GameMnger;
class PortraitLayout;
struct LevelSpec;

namespace hud {

// What the rest of the level wires to.
struct Hud {
  eng::Object* canvas = nullptr;
  eng::Object* gamePlayUI = nullptr;   // GameMnger.GamePlayUI
  eng::Object* controls = nullptr;     // DriftingPoint.GameUI: gear-up and booster
  eng::Object* driftButton = nullptr;  // DriftingPoint.DriftButton
  eng::Object* gearUp = nullptr;
  eng::Object* booster = nullptr;
  eng::Object* pause = nullptr;        // the panels
  eng::Object* missionComplete = nullptr;
  eng::Object* missionFail = nullptr;
  eng::Object* risk = nullptr;
  eng::Object* skip = nullptr;
  eng::Object* startCounter = nullptr;
  eng::Object* needle = nullptr;
  eng::Object* playerMarker = nullptr;
  eng::Object* opponentMarker = nullptr;
  eng::Object* youLabel = nullptr;     // "YOU" beside the player's marker
  PortraitLayout* upright = nullptr;   // what moves on an upright screen
};

// Builds the canvas with its readouts, binds the controls to the race
// manager and the drift, and puts the needle's RpmDashboard and the gauge
// (ShiftingRemarks) on gaugeObject. The gauge looks up the booster's flame
// by its tag before the first frame, so its object must come before the race
// manager's, which hides the race interface then.
Hud buildHud(eng::Engine& engine, const LevelSpec& level, GameMnger& manager, eng::Object& gaugeObject);

}  // namespace hud
