// The browser build's loop: the page calls one frame per display refresh
// (requestAnimationFrame through emscripten_set_main_loop_arg). The call
// never returns, and the stack it was made from is gone once the page takes
// over, so the session (and the engine and store it reaches) live on the heap.
#include <emscripten.h>

#include <string>

#include "platform/app/main_loop.h"
#include "platform/app/script.h"
#include "platform/app/script_end.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace eng {

namespace {

struct PageLoop {
  std::unique_ptr<WindowSession> session;
  double lastMs = 0.0;
};

// The page hides its loading bar and notes the time once a frame is up: the
// game's own loading frame, which follows the page's bar for the downloads.
bool frameShown = false;
void noteFrameShown() {
  if (frameShown) return;
  frameShown = true;
  EM_ASM({
    if (Module.dragraceFirstFrame) Module.dragraceFirstFrame();
  });
}

void pageFrame(void* arg) {
  auto* loop = static_cast<PageLoop*>(arg);
  Engine& engine = loop->session->engine;
  loop->session->pumpEvents();
  if (engine.quitRequested()) {
    emscripten_cancel_main_loop();
    EM_ASM({
      if (Module.dragraceQuit) Module.dragraceQuit();
    });
    return;
  }
  // The loading frame (drawn before the page took over) is on screen now.
  noteFrameShown();
  if (loop->session->loadingGoesOn()) return;
  const double now = emscripten_get_now();
  const float realDt = loop->lastMs > 0.0 ? static_cast<float>((now - loop->lastMs) / 1000.0) : 1.0f / 60.0f;
  loop->lastMs = now;
  engine.frame(realDt);
}

// Until the browser's next frame: the page shows this one and delivers input.
EM_ASYNC_JS(void, waitForNextPageFrame, (), { await new Promise((shown) => requestAnimationFrame(shown)); });
Engine* pageEngine = nullptr;  // the engine the page's questions go to
std::string pageAnswer;        // kept until the next question

}  // namespace

int runInteractiveLoop(std::unique_ptr<WindowSession> session) {
  // Owned by the page from here on: it lives as long as the tab.
  auto* loop = new PageLoop{std::move(session)};
  pageEngine = &loop->session->engine;
  emscripten_set_main_loop_arg(pageFrame, loop, 0, 1);
  return 0;  // not reached: the page runs the loop
}

void yieldToPage() {
  noteFrameShown();
  waitForNextPageFrame();
}

void announceScriptEnd(int status) {
  EM_ASM(
      {
        if (Module.dragraceScriptEnded) Module.dragraceScriptEnded($0);
      },
      status);
}

}  // namespace eng

// What the page (and the browser tests) may ask the running game, by the
// script's own names: a value as `print` shows it, and where a control sits.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* dragrace_evaluate(const char* expr) {
  if (!eng::pageEngine) return "error: the game is not running";
  try {
    eng::pageAnswer = eng::toString(eng::evaluate(*eng::pageEngine, expr));
  } catch (const eng::ScriptError& e) {
    eng::pageAnswer = "error: " + e.message;
  }
  return eng::pageAnswer.c_str();
}

// "X Y": the centre of a UI element in canvas pixels from the top-left, or
// "error: ..." when it is not on an active canvas.
EMSCRIPTEN_KEEPALIVE const char* dragrace_control_centre(const char* target) {
  if (!eng::pageEngine) return "error: the game is not running";
  try {
    eng::Object* o = eng::resolveObject(*eng::pageEngine, target);
    auto rect = eng::Ui::of(*eng::pageEngine).rectOf(*o);
    if (!rect) {
      eng::pageAnswer = std::string("error: ") + target + " is not on an active canvas";
    } else {
      const glm::vec2 c = rect->screenCenter();
      eng::pageAnswer = std::to_string(c.x) + " " + std::to_string(c.y);
    }
  } catch (const eng::ScriptError& e) {
    eng::pageAnswer = "error: " + e.message;
  }
  return eng::pageAnswer.c_str();
}

}  // extern "C"
