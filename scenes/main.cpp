// dragrace: the game. Without arguments it opens the window on the main menu;
// --headless runs it at a fixed frame time for scripts and tests.
#include "platform/app/runner.h"
#include "scenes/build_list.h"
#include "tools/tools.h"

int main(int argc, char** argv) {
  registerModules();
  tools::registerTools();
  return eng::dragraceMain(argc, argv, registerScenes);
}
