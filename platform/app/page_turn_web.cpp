// The scripted browser build (Asyncify): after each frame of a script the
// page gets a turn, so it shows the frame and delivers input.
#include <emscripten.h>

#include "platform/app/main_loop.h"

namespace eng {

void noteFrameShown();

namespace {
EM_ASYNC_JS(void, waitForNextPageFrame, (), { await new Promise((shown) => requestAnimationFrame(shown)); });
}  // namespace

void yieldToPage() {
  noteFrameShown();
  waitForNextPageFrame();
}

}  // namespace eng
