/*
 * Feeds SDL events to the window and input, and steps the loading screen until it has no work
 * left.
 */
#include "platform/sdl/sdl_library.h"

#include "platform/app/main_loop.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"

namespace eng {

WindowSession::~WindowSession() {
  // The loading screen was made with this renderer, so it goes first.
  loading.reset();
  if (renderer) renderer->setWindow(nullptr);
}

bool WindowSession::loadingGoesOn() {
  if (!loading) return false;
  if (loading->advance()) return true;
  loading.reset();
  return false;
}

void WindowSession::pumpEvents() {
  SDL_Event e;
  while (sdl().PollEvent(&e)) {
    window.handleEvent(e);
    handleSdlEvent(e);
    if (e.type == SDL_QUIT) engine.quit();
  }
}

}  // namespace eng
