// The browser build's loop: the page calls one frame per display refresh
// (requestAnimationFrame through emscripten_set_main_loop_arg). The call
// never returns, and the stack it was made from is gone once the page takes
// over, so the session (and the engine and store it reaches) live on the heap.
#include <emscripten.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/app/main_loop.h"
#include "platform/app/script.h"
#include "platform/app/script_end.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/font.h"
#include "platform/ui/ui.h"

namespace eng {

// The page hides its loading bar and notes the time once a frame is up: the
// game's own loading frame, which follows the page's bar for the downloads.
void noteFrameShown() {
  static bool shown = false;
  if (shown) return;
  shown = true;
  EM_ASM({
    if (Module.dragraceFirstFrame) Module.dragraceFirstFrame();
  });
}

namespace {

struct PageLoop {
  std::unique_ptr<WindowSession> session;
  double lastMs = 0.0;
  bool backHeld = false;      // a back gesture's key, let go on the next frame
  int wakeLock = -1;          // what the page was last told: -1 nothing yet
  int keyboard = -1;          // the same for the soft keyboard
};

// What the page has seen since the last frame: away (hidden or upright, also
// when that has ended before this frame: a hidden page runs no frames) and
// back gestures.
bool pageAway() {
  return EM_ASM_INT({
    var away = Module.dragraceAway || Module.dragraceAwaySeen;
    Module.dragraceAwaySeen = false;
    return away ? 1 : 0;
  });
}
int pageBackPresses() {
  return EM_ASM_INT({
    var n = Module.dragraceBackPresses || 0;
    Module.dragraceBackPresses = 0;
    return n;
  });
}

// The page's side of the game's state: the screen's wake lock while the game
// wants the screen on, the soft keyboard while a name field takes text.
void tellPage(PageLoop& loop, Engine& engine) {
  const int wake = engine.app.sleepTimeout == -1 ? 1 : 0;
  if (wake != loop.wakeLock) {
    loop.wakeLock = wake;
    EM_ASM({ Module.dragraceWantsWakeLock($0 != 0); }, wake);
  }
  const int keys = Input::of(engine).textInputActive() ? 1 : 0;
  if (keys != loop.keyboard) {
    loop.keyboard = keys;
    EM_ASM({ Module.dragraceKeyboard($0 != 0); }, keys);
  }
}

void pageFrame(void* arg) {
  auto* loop = static_cast<PageLoop*>(arg);
  Engine& engine = loop->session->engine;
  // A phone's or tablet's browser: the screen is touched, not typed on.
  static const bool touchScreen = EM_ASM_INT({ return matchMedia('(pointer: coarse)').matches ? 1 : 0; });
  engine.app.touchScreen = touchScreen;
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
  // A commit the page is still writing to IndexedDB holds the game: nothing
  // after it happens until it is kept, so a tab killed meanwhile loses no
  // more than the frame that made it (this build cannot wait inside a frame).
  if (EM_ASM_INT({ return Module.dragraceStoreHolds ? 1 : 0; })) return;
  if (loop->session->loadingGoesOn()) return;
  Input& input = Input::of(engine);
  if (loop->backHeld) {
    input.keyEvent(Key::Back, false);
    loop->backHeld = false;
  }
  if (pageBackPresses() > 0) {
    input.keyEvent(Key::Back, true);
    loop->backHeld = true;
  }
  engine.app.away = pageAway();
  const double now = emscripten_get_now();
  // Back from the background: the time away is no frame time.
  const bool resumed = loop->lastMs > 0.0 && now - loop->lastMs > 1000.0;
  const float realDt = loop->lastMs > 0.0 && !resumed ? static_cast<float>((now - loop->lastMs) / 1000.0) : 1.0f / 60.0f;
  loop->lastMs = now;
  engine.frame(realDt);
  tellPage(*loop, engine);
}

// A letter the cut-down fonts lack: the page fetches the whole fonts once
// (dragrace_whole_fonts_arrived follows).
void askForWholeFonts(uint32_t) {
  EM_ASM({
    if (window.dragrace && window.dragrace.fetchWholeFonts) window.dragrace.fetchWholeFonts();
  });
}

Engine* pageEngine = nullptr;  // the engine the page's questions go to
std::string pageAnswer;        // kept until the next question

}  // namespace

int runInteractiveLoop(std::unique_ptr<WindowSession> session) {
  // Owned by the page from here on: it lives as long as the tab.
  Font::setMissingGlyphHook(&askForWholeFonts);
  auto* loop = new PageLoop{std::move(session)};
  pageEngine = &loop->session->engine;
  emscripten_set_main_loop_arg(pageFrame, loop, 0, 1);
  return 0;  // not reached: the page runs the loop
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

// The page's hidden input (the soft keyboard): typed text, and the erase
// (1) and enter (2) keys, for the name field that has the keyboard.
EMSCRIPTEN_KEEPALIVE void dragrace_text(const char* utf8) {
  if (eng::pageEngine) eng::Input::of(*eng::pageEngine).textEvent(utf8);
}

EMSCRIPTEN_KEEPALIVE void dragrace_text_key(int which) {
  if (!eng::pageEngine) return;
  const eng::Key key = which == 1 ? eng::Key::Backspace : eng::Key::Return;
  eng::Input::of(*eng::pageEngine).softKeyPress(key);
}

// The whole fonts are in the file system (page.js wrote them): the game
// draws with them from the next frame on.
EMSCRIPTEN_KEEPALIVE int dragrace_whole_fonts_arrived() {
  auto read = [](const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
  };
  const bool regular = eng::Font::regular().replaceData(read("/fonts-whole/DejaVuSans.ttf"));
  const bool bold = eng::Font::bold().replaceData(read("/fonts-whole/DejaVuSans-Bold.ttf"));
  eng::Font::setMissingGlyphHook(nullptr);  // nothing more to fetch
  return regular && bold ? 1 : 0;
}

}  // extern "C"
