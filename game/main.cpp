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

#if defined(__GLIBC__)
constexpr int kOwnPagesFrom = 128 * 1024;  // bytes
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // One heap for every thread: the game's threads are short-lived workers
  // (sounds, the dial, the roadside) whose results the main thread keeps and
  // frees; a heap per thread kept a megabyte and more of freed memory each.
  mallopt(M_ARENA_MAX, 1);
  // Blocks of 128 kB and more (pictures, sound buffers, the GL driver's
  // copies of meshes and textures, its compiles' tables) get pages of their
  // own, handed back when freed. By default glibc raises that limit to the
  // largest block freed so far (32 MB at most), and then keeps such blocks
  // in the heap, where their room stays resident after a scene lets them
  // go: the journey's peak, the race's first drawn frame, was 3-4 MB higher.
  mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
#endif
  registerModules();
  eng::setWindowIcon(content::paintGameIcon);
  tools::registerTools();
  return eng::dragraceMain(argc, argv, registerScenes);
}
