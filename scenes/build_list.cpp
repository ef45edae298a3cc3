#include "scenes/build_list.h"

#include "platform/ads/ad_script.h"
#include "platform/core/engine.h"
#include "platform/input/script_commands.h"
#include "platform/ui/script_commands.h"
#include "scenes/dyno.h"

void registerScenes(eng::Engine&) {
  // The game's scenes join the list as they are built.
}

void registerModules() {
  eng::registerAdScript();
  eng::registerInputScriptCommands();
  eng::registerUiScriptCommands();
  game::registerDyno();
}
