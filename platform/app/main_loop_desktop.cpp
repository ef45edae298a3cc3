#include "platform/sdl/sdl_library.h"

#include <chrono>

#include "platform/app/main_loop.h"
#include "platform/core/engine.h"

namespace eng {

namespace {
// A minimised window presents nothing, so vsync no longer paces the loop;
// this keeps the game going without spinning a core.
constexpr Uint32 kMinimisedFrameDelayMs = 16;
}  // namespace

int runInteractiveLoop(std::unique_ptr<WindowSession> session) {
  Engine& engine = session->engine;
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  while (!engine.quitRequested()) {
    session->pumpEvents();
    if (engine.quitRequested()) break;
    if (session->loading) {
      // The loading frame until the first scene is made; the game's first
      // frame then starts its clock from there.
      session->loadingGoesOn();
      last = Clock::now();
      if (session->frameTimes) session->frameTimes->start();
      continue;
    }
    const Clock::time_point now = Clock::now();
    const float realDt = std::chrono::duration<float>(now - last).count();
    last = now;
    engine.frame(realDt);
    if (session->frameTimes) session->frameTimes->frameDone(engine);
    if (session->window.minimised()) sdl().Delay(kMinimisedFrameDelayMs);
  }
  return 0;
}

void yieldToPage() {}

}  // namespace eng
