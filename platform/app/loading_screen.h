#pragma once
// The window's first frames: a loading frame, shown as soon as the window and
// its GL context exist, while the first scene's pieces are made (LoadSteps).
// It is redrawn only every kRedraw of work, and not once the scene is built
// behind it: the scene's own first frame follows the last step directly, so
// the bar shows only as long as the work takes.
//
// These are not frames of the game: no behaviour runs, the frame count and
// the game's time stay at zero, as they are when a headless run builds its
// first scene at once.
#include <chrono>
#include <functional>

#include "platform/app/load_steps.h"

namespace eng {

class Draw2D;
class Renderer;

// What the loading frame shows: the game draws it (its name, a bar, the
// count) into the window's drawable area.
using LoadingFrame = std::function<void(Draw2D& out, int done, int total)>;
void setLoadingFrame(LoadingFrame draw);

class LoadingScreen {
 public:
  // At most this often: each redraw holds the work up for a frame's drawing.
  static constexpr std::chrono::milliseconds kRedraw{33};

  LoadingScreen(Renderer& renderer, LoadSteps steps, bool vsync);
  ~LoadingScreen();
  LoadingScreen(const LoadingScreen&) = delete;
  LoadingScreen& operator=(const LoadingScreen&) = delete;

  // Draws and presents the loading frame as the count stands.
  void show();
  // Runs steps for about kRedraw, then shows the frame again; true while
  // steps remain. Once the last is done it shows nothing and returns false.
  // Before the first show() it only shows the frame.
  bool advance();
  bool finished() const { return steps_.finished(); }
  const LoadSteps& steps() const { return steps_; }

 private:
  Renderer& renderer_;
  LoadSteps steps_;
  bool vsync_;
  int overlay_ = 0;
  std::chrono::steady_clock::time_point shownAt_{};
  bool shown_ = false;
};

}  // namespace eng
