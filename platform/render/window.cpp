#include "platform/render/window.h"

#include <SDL2/SDL.h>
#include "platform/render/gl/gl.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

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
}  // namespace

Window::Window(Engine& engine, const Options& options) : engine_(engine) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("cannot start SDL video: ") + SDL_GetError();
    return;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kGlProfile);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, options.samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, options.samples);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#ifdef __EMSCRIPTEN__
  // The page's canvas fills the screen; it draws at the device's pixel ratio.
  flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (!window_ && options.samples > 0) {
    // No multisampled visual: plain edges are better than no window.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
  }
  if (!window_) {
    error_ = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error_ = std::string("cannot create ") + kGlName + " context: " + SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
#ifndef DRAGRACE_GLES
  if (epoxy_gl_version() < kGlVersion) {
    error_ = "OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10) +
             " found; the game needs 3.3";
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    context_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
#endif
  // Without vsync (some virtual displays) the loop simply runs free.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  fullscreen_ = options.fullscreen;
  syncSize();
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

void Window::handleEvent(const SDL_Event& e) {
  if (!window_) return;
  if (e.type == SDL_WINDOWEVENT && e.window.windowID == SDL_GetWindowID(window_)) {
    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED ||
        e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
      syncSize();
  } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
    setFullscreen(!fullscreen_);
  }
}

void Window::setFullscreen(bool on) {
  if (!window_ || on == fullscreen_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::warning(std::string("Window: cannot switch fullscreen: ") + SDL_GetError());
    return;
  }
  fullscreen_ = on;
  syncSize();
}

void Window::resize(int width, int height) {
  if (!window_ || width <= 0 || height <= 0) return;
  SDL_SetWindowSize(window_, width, height);
  syncSize();
}

bool Window::minimised() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }

glm::ivec2 Window::drawableSize() const {
  if (!window_ || minimised()) return glm::ivec2(0);
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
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
  if (window_ && context_) SDL_GL_MakeCurrent(window_, context_);
}

void Window::present() {
  if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace eng
