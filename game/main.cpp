// dragrace: the game. Without arguments it opens the window on the main menu;
// --headless runs it at a fixed frame time for scripts and tests.
#include <cstdlib>  // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "content/icon/game_icon.h"
#include "platform/app/runner.h"
#include "scenes/build_list.h"
#include "tools/tools.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // One heap for every thread: the game's threads are short-lived workers
  // (sounds, the dial, the roadside) whose results the main thread keeps and
  // frees; a heap per thread kept a megabyte and more of freed memory each.
  mallopt(M_ARENA_MAX, 1);
#endif
  registerModules();
  eng::setWindowIcon(content::paintGameIcon);
  tools::registerTools();
  return eng::dragraceMain(argc, argv, registerScenes);
}
