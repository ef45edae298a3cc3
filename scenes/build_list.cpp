#include "scenes/build_list.h"

#include "platform/app/ad_script.h"
#include "platform/core/engine.h"
#include "platform/app/input_script_commands.h"
#include "platform/app/ui_script_commands.h"
#include "scenes/level11_scene.h"
#include "scenes/level_scene.h"
#include "scenes/store_scene.h"
#include "scenes/storemul_scene.h"
#include "scenes/tutorial_scene.h"
#include "scenes/levels_scene.h"
#include "scenes/menu_scene.h"
#include "scripts/state/scenes.h"

void registerScenes(eng::Engine& engine) {
  registerMenu(engine);
  garage::registerStore(engine);
  garage::registerStoremul(engine);
  registerLevelSelect(engine);
  registerLevels(engine);
  tutorial::registerTutorial(engine);
  registerLevel11(engine);
}

void registerModules() {
  eng::registerAdScript();
  eng::registerInputScriptCommands();
  eng::registerUiScriptCommands();
}
