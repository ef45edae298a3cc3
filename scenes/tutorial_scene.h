#pragma once
// The tutorial level "levelTutorial" (build index 13), played on the very
// first level start: level 1's road, scenery and opponent with the race's
// behaviours and HUD, the drift by button, no reward and no unlock, and the
// coach (toturialManager) with three pointing hands, each with a short
// instruction: at the gear-up control, at the drift button and at the
// booster. Those three controls resume the game through the coach's Clicked.
namespace eng {
class Engine;
}

namespace tutorial {

void buildTutorial(eng::Engine& engine);
void registerTutorial(eng::Engine& engine);

}  // namespace tutorial
