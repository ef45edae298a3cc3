/*
 * Hands the engine its scenes group by group, and separately registers what works around them: a
 * run flag, the loading frame, the menu's preparation and the script commands.
 */
#include "scenes/build_list.h"

#include "platform/app/ad_script.h"
#include "platform/core/engine.h"
#include "platform/app/input_script_commands.h"
#include "platform/app/runner.h"
#include "platform/app/ui_script_commands.h"
#include "scenes/level11_scene.h"
#include "scenes/level_scene.h"
#include "scenes/loading_frame.h"
#include "scenes/store_scene.h"
#include "scenes/storemul_scene.h"
#include "scenes/tutorial_scene.h"
#include "scenes/levels_scene.h"
#include "scenes/menu_scene.h"
#include "scripts/state/scenes.h"
#include "scripts/ui/fps_script.h"

void registerScenes(eng::Engine& engine) {
  registerMenu(engine);
  garage::registerStore(engine);
  garage::registerStoremul(engine);
  registerLevelSelect(engine);
  registerLevels(engine);
  tutorial::registerTutorial(engine);
  registerLevel11(engine);
}

// Takes no engine, so the frame-rate callback gets one as its argument and creates its label only
// when it is called.
void registerModules() {
  // The frame-rate label over every scene: one object that survives loads.
  eng::addRunFlag("--fps", "shows the frame rate in the top right corner", [](eng::Engine& engine) {
    eng::Object& o = engine.createObject("FPS");
    engine.dontDestroyOnLoad(o);
    o.add<fpsScript>();
  });
  // A window's first frame: the loading frame, while the menu is made.
  loading::install();
  // The preparation is passed as a function, not called here, and is tied to the menu by scene
  // name, so both must keep the same name.
  eng::addScenePreparation(std::string(scenes::kMenu), menuPreparation);
  eng::registerAdScript();
  eng::registerInputScriptCommands();
  eng::registerUiScriptCommands();
}
