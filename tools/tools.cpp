#include "tools/tools.h"

#include "tools/balance.h"
#include "tools/dyno.h"
#include "tools/race_bot.h"

namespace tools {

void registerTools() {
  registerDyno();
  registerRaceBot();
  registerBalance();
}

}  // namespace tools
