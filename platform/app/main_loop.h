#pragma once
// The window's side of a run and the loop that drives it. The desktop loops
// until the game quits; the browser gives each frame back to the page
// (emscripten_set_main_loop_arg), so the loop's state lives on the heap and
// outlives the function that started it.
#include <memory>

#include "platform/app/frame_times.h"
#include "platform/app/loading_screen.h"
#include "platform/render/window.h"

namespace eng {

class Engine;
class Renderer;

// The window, and the renderer drawing into it (detached before the window
// and its GL context go).
struct WindowSession {
  WindowSession(Engine& e, const Window::Options& options) : engine(e), window(e, options) {}
  ~WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  // The window's events to the window, the input and the quit request.
  void pumpEvents();

  // The loading frame's next stretch of work: true while it goes on; once
  // the last step is done the loading screen goes and this returns false.
  bool loadingGoesOn();

  Engine& engine;
  Window window;
  Renderer* renderer = nullptr;
  std::unique_ptr<LoadingScreen> loading;  // until the first scene is made
  std::unique_ptr<FrameTimes> frameTimes;  // --frame-times, or none
};

// Frames at the real frame time until the game quits. Returns the exit
// status on the desktop; in the browser it never returns.
int runInteractiveLoop(std::unique_ptr<WindowSession> session);

// After each frame of a scripted run in the window: the browser shows the
// frame and delivers input only while the page has a turn. Nothing to do on
// the desktop.
void yieldToPage();

}  // namespace eng
