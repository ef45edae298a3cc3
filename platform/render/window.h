#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context (functions through
// libepoxy; OpenGL ES 3.0 under DRAGRACE_GLES), vsync, resizable, F11 toggles fullscreen. It keeps
// engine.app.screenWidth/Height equal to the drawable size, and keeps
// running (and drawing) while minimised.
//
// Fullscreen is asked of the desktop (SDL's fullscreen-desktop). Under X
// with no window manager nobody answers: the window stayed at its windowed
// size in the middle of the screen. So once kCoverAfter has passed after the
// request, a window that does not cover its display is made to, as a
// borderless window at the display's bounds; F11 gives back the bordered
// window at its windowed size. Waiting rather than looking for a window
// manager: a manager answers within a few frames, and SDL does not say
// whether one runs.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

union SDL_Event;
struct SDL_Window;

namespace eng {

class Engine;

class Window {
 public:
  struct Options {
    std::string title = "Redline";
    // The window's icon: iconSize x iconSize RGBA pixels, rows from the top
    // (none when empty).
    int iconSize = 0;
    std::vector<uint8_t> icon;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  // tests: a window that never shows
    int samples = 4;      // multisampling of the edges on a GPU (a software renderer draws plain ones); 0 for none
  };

  // Opens the window. On failure ok() is false and error() says why.
  Window(Engine& engine, const Options& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  bool ok() const { return window_ != nullptr && context_ != nullptr; }
  const std::string& error() const { return error_; }

  // Handles what belongs to the window (resize, F11); call for every event.
  void handleEvent(const SDL_Event& event);
  void setFullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }
  // Resizes the window (tests, the command line).
  void resize(int width, int height);
  bool minimised() const;

  glm::ivec2 drawableSize() const;
  void makeCurrent();
  void present();
  // True while the window covers its display without the desktop's help.
  bool coveringDisplay() const { return covering_; }

  static constexpr std::chrono::milliseconds kCoverAfter{400};

 private:
  // Opens the window and its context; on failure leaves neither, and unless
  // quiet sets error_ and stops SDL's video.
  bool open(const Options& options, int samples, bool hidden, bool quiet = false);
  void syncSize();
  void setIcon(const Options& options);
  // Undoes the video start: the GL library loaded for the EGL path, then
  // SDL's video.
  void closeVideo();
  // Covers the display if a fullscreen request has gone unanswered.
  void coverIfUnanswered();
  void uncover();

  Engine& engine_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool fullscreen_ = false;
  bool covering_ = false;  // borderless at the display's bounds, for an unanswered request
  bool coverPending_ = false;
  std::chrono::steady_clock::time_point askedAt_{};
  int windowedWidth_ = 1280, windowedHeight_ = 720;
  bool glLoaded_ = false;  // SDL_GL_LoadLibrary succeeded for the EGL path
  std::string error_;
};

}  // namespace eng
