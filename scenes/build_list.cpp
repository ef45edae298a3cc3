#include "scenes/build_list.h"

#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/app/ad_script.h"
#include "platform/core/engine.h"
#include "platform/app/input_script_commands.h"
#include "platform/app/ui_script_commands.h"
#include "scenes/level11_scene.h"
#include "scenes/level_scene.h"
#include "scenes/levels_scene.h"
#include "scenes/menu_scene.h"
#include "scripts/state/scenes.h"

namespace {

// Tests that leave a race for a screen not built yet (the garage, the menu,
// the level select) name it in DRAGRACE_PLACEHOLDER_SCENES, a comma list:
// each gets an empty scene at its place in the build list so that the load
// can be checked. The shipped build list never holds one.
void addPlaceholders(eng::Engine& engine) {
  const char* names = std::getenv("DRAGRACE_PLACEHOLDER_SCENES");
  if (!names) return;
  const struct {
    std::string_view name;
    int index;
  } places[] = {{scenes::kMenu, scenes::kMenuIndex},
                {scenes::kStore, scenes::kStoreIndex},
                {scenes::kLevels, scenes::kLevelsIndex},
                {scenes::kLevelTutorial, scenes::kLevelTutorialIndex},
                {scenes::kStoreMul, scenes::kStoreMulIndex},
                {scenes::kLevel11, scenes::kLevel11Index}};
  std::stringstream list(names);
  for (std::string name; std::getline(list, name, ',');)
    for (const auto& p : places)
      if (p.name == name && !engine.scenes.has(name))
        engine.scenes.add(p.index, name, [name](eng::Engine& e) { e.createObject("Placeholder " + name); });
}

}  // namespace

void registerScenes(eng::Engine& engine) {
  registerMenu(engine);
  registerLevelSelect(engine);
  registerLevels(engine);
  registerLevel11(engine);
  addPlaceholders(engine);
}

void registerModules() {
  eng::registerAdScript();
  eng::registerInputScriptCommands();
  eng::registerUiScriptCommands();
}
