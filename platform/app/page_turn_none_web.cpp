// The player's browser build has no Asyncify: nothing can wait inside a
// frame. It runs no scripts in the window (the page loads the scripted build
// for ?script=); a headless script runs to its end in one go.
#include "platform/app/main_loop.h"

namespace eng {

void noteFrameShown();

void yieldToPage() { noteFrameShown(); }

}  // namespace eng
