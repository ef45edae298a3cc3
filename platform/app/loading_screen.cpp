#include "platform/app/loading_screen.h"

#include "platform/sdl/sdl_library.h"

#include <utility>

#include "platform/render/draw2d.h"
#include "platform/render/renderer.h"

namespace eng {

namespace {
// Over every other drawing: the UI's canvases draw at 100, and a scene built
// behind the loading frame already has some.
constexpr int kOverlayOrder = 1000;

LoadingFrame& loadingFrame() {
  static LoadingFrame f;
  return f;
}

// The loading frame's presents do not wait for the display: a wait there
// would hold the work up for nothing (the browser shows frames its own way).
void presentsWait(bool wait) {
#ifndef __EMSCRIPTEN__
  sdl().GL_SetSwapInterval(wait ? 1 : 0);
#else
  (void)wait;
#endif
}
}  // namespace

void setLoadingFrame(LoadingFrame draw) { loadingFrame() = std::move(draw); }

LoadingScreen::LoadingScreen(Renderer& renderer, LoadSteps steps, bool vsync)
    : renderer_(renderer), steps_(std::move(steps)), vsync_(vsync) {
  overlay_ = renderer_.addOverlay(
      [this](Draw2D& out) {
        if (loadingFrame()) loadingFrame()(out, steps_.done(), steps_.total());
      },
      kOverlayOrder);
  if (vsync_) presentsWait(false);
}

LoadingScreen::~LoadingScreen() {
  renderer_.removeOverlay(overlay_);
  if (vsync_) presentsWait(true);
}

void LoadingScreen::show() {
  renderer_.render();
  renderer_.endOfFrame();
  shown_ = true;
  shownAt_ = std::chrono::steady_clock::now();
}

bool LoadingScreen::advance() {
  // Not shown yet (the browser's page shows it in a turn of its own): this
  // turn draws it and does no work.
  if (!shown_) {
    show();
    return !steps_.finished();
  }
  while (steps_.runNext()) {
    if (steps_.finished()) return false;
    if (std::chrono::steady_clock::now() - shownAt_ < kRedraw) continue;
    if (!steps_.sceneBehind()) {
      show();
      return true;
    }
#ifdef __EMSCRIPTEN__
    // The scene built behind the frame is not shown half made, but the page
    // still gets its turn (the canvas keeps the frame last drawn): no one
    // task of the browser holds the page for the rest of the build.
    shownAt_ = std::chrono::steady_clock::now();
    return true;
#endif
  }
  return false;
}

}  // namespace eng
