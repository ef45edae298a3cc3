#include "tools/tools.h"

#include "scenes/store_scene.h"

#include "tools/balance.h"
#include "tools/dyno.h"
#include "tools/race_bot.h"

namespace tools {

void registerTools() {
  garage::setFigureSource(&rosterFigures);  // the garage's statistics panels
  registerDyno();
  registerRaceBot();
  registerBalance();
}

}  // namespace tools
