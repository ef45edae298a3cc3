#include "platform/render/window.h"

#include "platform/sdl/sdl_library.h"
#include "platform/render/gl/gl.h"
#include "platform/render/gl/software_renderer.h"
#include "platform/render/x11_window_size.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"

#ifdef __EMSCRIPTEN__
extern "C" int dragrace_multisampling_wanted();  // web/page_library.js
#endif

namespace eng {

namespace {
#ifdef DRAGRACE_GLES
// OpenGL ES 3.0: WebGL2 in the browser, and phones.
constexpr int kGlMajor = 3;
constexpr int kGlMinor = 0;
constexpr int kGlProfile = SDL_GL_CONTEXT_PROFILE_ES;
constexpr const char* kGlName = "an OpenGL ES 3.0";
#else
// OpenGL 3.3 core: what Mesa's llvmpipe offers under Xvfb, and close to GLES 3.0.
constexpr int kGlMajor = 3;
constexpr int kGlMinor = 3;
constexpr int kGlProfile = SDL_GL_CONTEXT_PROFILE_CORE;
constexpr const char* kGlName = "an OpenGL 3.3 core";
constexpr int kGlVersion = kGlMajor * 10 + kGlMinor;  // epoxy's form
#endif

// Whether Mesa will draw on the processor: no GPU render node to open, or
// told to. Decided before any context exists, from what the system offers.
bool mesaDrawsOnProcessor() {
  if (const char* s = std::getenv("LIBGL_ALWAYS_SOFTWARE"); s && *s && std::strcmp(s, "0") != 0) return true;
  if (const char* g = std::getenv("GALLIUM_DRIVER"); g && (std::strstr(g, "llvmpipe") || std::strstr(g, "softpipe")))
    return true;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    if (e.path().filename().string().rfind("renderD", 0) == 0) return false;
  return true;
}

constexpr int kDisplayAttempts = 4;  // tries at the display before the game says there is none

// SDL's drivers that open no window anyone can see.
bool invisibleVideoDriver(const char* driver) {
  return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

// Whether SDL_VIDEODRIVER names this driver (it may list several, by commas).
bool videoDriverAskedFor(const char* driver) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (!asked) return false;
  std::string list = asked;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    if (strcasecmp(list.substr(start, end - start).c_str(), driver) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

Window::Window(Engine& engine, const Options& options) : engine_(engine) {
  // On X11, SDL's EGL path opens the window and its context faster than GLX
  // (about a third of the start-up's window time under Mesa), so a GPU gets
  // it. Mesa's CPU rasteriser keeps GLX: there each frame reaches the X
  // server through shared memory, while its EGL path (Mesa 22) writes every
  // frame down the X socket, about 4 ms a frame at 1280x720, which costs
  // more within seconds than the start-up saves. The environment
  // (SDL_VIDEO_X11_FORCE_EGL) still decides, and a system without EGL falls
  // back to GLX below.
  if (!openSdl(error_)) return;
  if (!mesaDrawsOnProcessor()) sdl().SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "1", SDL_HINT_DEFAULT);
  if (sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("cannot start SDL video: ") + sdl().GetError();
    return;
  }
  const char* driver = sdl().GetCurrentVideoDriver();
  // With no display to reach (DISPLAY unset, a server that refuses) SDL falls
  // back to drivers that show nothing; a game nobody can see would run on at
  // full speed holding the player's store. Only SDL_VIDEODRIVER may ask for them.
  if (driver && invisibleVideoDriver(driver) && !videoDriverAskedFor(driver)) {
    // SDL moves on to them quietly when its display driver fails to start:
    // that driver again, by name, either starts or says why it cannot.
    std::string why;
    driver = nullptr;
    sdl().QuitSubSystem(SDL_INIT_VIDEO);
    for (const char* named : {"wayland", "x11"}) {
      const char* display = std::getenv(std::strcmp(named, "x11") == 0 ? "DISPLAY" : "WAYLAND_DISPLAY");
      if (!display || !*display) continue;
      sdl().SetHintWithPriority(SDL_HINT_VIDEODRIVER, named, SDL_HINT_OVERRIDE);
      // A busy server may turn a connection away for a moment (many windows
      // opening at once): a few tries, a little apart, before giving up.
      bool started = false;
      for (int attempt = 0; attempt < kDisplayAttempts && !started; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100 * attempt));
        started = sdl().InitSubSystem(SDL_INIT_VIDEO) == 0;
      }
      sdl().SetHintWithPriority(SDL_HINT_VIDEODRIVER, "", SDL_HINT_OVERRIDE);
      if (started) {
        driver = named;
        break;
      }
      why += std::string(why.empty() ? " (" : "; ") + named + ": " + sdl().GetError();
    }
    if (!driver) {
      error_ = "no display to open a window on" + (why.empty() ? "" : why + ")");
      return;
    }
  }
  if (driver && std::string(driver) == "x11" && sdl().GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE)) {
    if (sdl().GL_LoadLibrary(nullptr) == 0) {
      glLoaded_ = true;
    } else {
      Log::warning(std::string("Window: no EGL (") + sdl().GetError() + "), opening the window through GLX");
      sdl().QuitSubSystem(SDL_INIT_VIDEO);
      sdl().SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "0", SDL_HINT_OVERRIDE);
      if (sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("cannot start SDL video: ") + sdl().GetError();
        return;
      }
    }
  }
  // The window opens without multisampling and hidden; once the context says
  // what renders it, a GPU gets the multisampled window asked for (opened
  // again: the samples belong to the window's visual), a software renderer
  // keeps this one. Either way the player sees one window appear.
#ifdef __EMSCRIPTEN__
  // The browser says nothing true about what draws (WebGL hides the GPU's
  // name), and the page's one canvas is best opened once. A screen of two
  // device pixels per CSS pixel or more needs no multisampling for smooth
  // edges, and a phone's GPU could not fill its samples.
  if (!open(options, dragrace_multisampling_wanted() ? options.samples : 0, false)) return;
#else
  const bool probe = options.samples > 0;
  if (!open(options, 0, probe)) return;
  // A CPU rasteriser pays 2 to 2.7 times the frame for 4x multisampling: plain edges there.
  if (probe && !gl::softwareRenderer()) {
    sdl().GL_DeleteContext(context_);
    sdl().DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    // No multisampled visual: plain edges are better than no window.
    if (!open(options, options.samples, false, true) && !open(options, 0, false)) return;
  } else if (probe && !options.hidden) {
    sdl().ShowWindow(window_);
  }
#endif
  setIcon(options);
  // Without vsync (some virtual displays) the loop simply runs free.
  sdl().GL_SetSwapInterval(options.vsync ? 1 : 0);
  fullscreen_ = options.fullscreen;
  windowedWidth_ = options.width;
  windowedHeight_ = options.height;
  if (fullscreen_) {
    coverPending_ = true;
    askedAt_ = std::chrono::steady_clock::now();
  }
  syncSize();
}

bool Window::open(const Options& options, int samples, bool hidden, bool quiet) {
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajor);
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinor);
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kGlProfile);
  sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  sdl().GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  sdl().GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  sdl().GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  sdl().GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  sdl().GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  flags |= options.hidden || hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#ifdef __EMSCRIPTEN__
  // The page's canvas fills the screen; it draws at the device's pixel ratio.
  flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  window_ = sdl().CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
  auto fail = [&](std::string why) {
    if (context_) sdl().GL_DeleteContext(context_);
    if (window_) sdl().DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    if (quiet) return false;
    error_ = std::move(why);
    closeVideo();
    return false;
  };
  if (!window_) return fail(std::string("cannot open a window: ") + sdl().GetError());
  context_ = sdl().GL_CreateContext(window_);
  if (!context_) return fail(std::string("cannot create ") + kGlName + " context: " + sdl().GetError());
#ifndef DRAGRACE_GLES
  if (epoxy_gl_version() < kGlVersion)
    return fail("OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) +
                " found; the game needs 3.3");
#endif
  return true;
}

void Window::setIcon(const Options& options) {
  const int n = options.iconSize;
  if (n <= 0 || options.icon.size() != static_cast<size_t>(n) * n * 4) return;
  // SDL copies the pixels into the window's property; the surface only lends them.
  SDL_Surface* s = sdl().CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(options.icon.data()), n, n, 32, n * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  if (!s) return;
  sdl().SetWindowIcon(window_, s);
  sdl().FreeSurface(s);
}

Window::~Window() {
  if (context_) sdl().GL_DeleteContext(context_);
  if (window_) {
    sdl().DestroyWindow(window_);
    closeVideo();
  }
}

void Window::closeVideo() {
  // The EGL library loaded up front is SDL's to unload only when its count
  // returns to 0: left loaded, SDL never terminates its EGL display, and
  // Mesa hands that stale display (keyed by the closed X connection's
  // address, which the next connection can reuse) to a later window, whose
  // surface then cannot be made ("Could not create GLES window surface").
  if (glLoaded_) sdl().GL_UnloadLibrary();
  glLoaded_ = false;
  sdl().QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::handleEvent(const SDL_Event& e) {
  if (!window_) return;
  if (e.type == SDL_WINDOWEVENT && e.window.windowID == sdl().GetWindowID(window_)) {
    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
        e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
      syncSize();
  } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
    setFullscreen(!fullscreen_);
  }
}

void Window::setFullscreen(bool on) {
  if (!window_ || on == fullscreen_) return;
  if (!on && covering_) {
    uncover();
    fullscreen_ = false;
    syncSize();
    return;
  }
  if (sdl().SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::warning(std::string("Window: cannot switch fullscreen: ") + sdl().GetError());
    return;
  }
  fullscreen_ = on;
  coverPending_ = on;
  askedAt_ = std::chrono::steady_clock::now();
  syncSize();
}

void Window::coverIfUnanswered() {
  if (!coverPending_ || std::chrono::steady_clock::now() - askedAt_ < kCoverAfter) return;
  coverPending_ = false;
  if (!fullscreen_ || covering_) return;
  const int display = sdl().GetWindowDisplayIndex(window_);
  SDL_Rect bounds;
  if (display < 0 || sdl().GetDisplayBounds(display, &bounds) != 0) return;
  // SDL takes the request as done and reports the display's size; the X
  // window's own geometry says whether anyone carried it out.
  int w = 0, h = 0;
  if (!x11WindowSize(window_, w, h) || (w == bounds.w && h == bounds.h)) return;  // answered, or not X
  Log::info("Window: the fullscreen request went unanswered (no window manager?); covering the display, " +
            std::to_string(bounds.w) + "x" + std::to_string(bounds.h));
  sdl().SetWindowFullscreen(window_, 0);
  sdl().SetWindowBordered(window_, SDL_FALSE);
  sdl().SetWindowPosition(window_, bounds.x, bounds.y);
  sdl().SetWindowSize(window_, bounds.w, bounds.h);
  covering_ = true;
  syncSize();
}

void Window::uncover() {
  covering_ = false;
  sdl().SetWindowBordered(window_, SDL_TRUE);
  sdl().SetWindowSize(window_, windowedWidth_, windowedHeight_);
  sdl().SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void Window::resize(int width, int height) {
  if (!window_ || width <= 0 || height <= 0) return;
  sdl().SetWindowSize(window_, width, height);
  syncSize();
}

bool Window::minimised() const { return window_ && (sdl().GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }

glm::ivec2 Window::drawableSize() const {
  if (!window_ || minimised()) return glm::ivec2(0);
  int w = 0, h = 0;
  sdl().GL_GetDrawableSize(window_, &w, &h);
  return glm::ivec2(w, h);
}

void Window::syncSize() {
  const glm::ivec2 s = drawableSize();
  // A minimised window has no size; the layout keeps the last real one.
  if (s.x > 0 && s.y > 0) {
    engine_.app.screenWidth = s.x;
    engine_.app.screenHeight = s.y;
  }
}

void Window::makeCurrent() {
  if (window_ && context_) sdl().GL_MakeCurrent(window_, context_);
}

void Window::present() {
  if (!window_) return;
  sdl().GL_SwapWindow(window_);
  coverIfUnanswered();
}

}  // namespace eng
