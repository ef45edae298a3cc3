#pragma once
// The pieces of work a window makes behind its loading frame, counted: the
// first scene's sounds and pictures, its build, its text at the window's
// size. Steps run in the order they were added; the ones marked
// offMainThread may start early on one worker and are then waited for in
// their turn, so the count only ever moves forward one step at a time and
// never passes the total.
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace eng {

class Engine;
struct RunOptions;

struct LoadStep {
  std::string name;
  std::function<void()> run;
  // Safe on a worker: it touches no GL, no engine and nothing the main
  // thread uses until the step's turn (pure sound and picture making).
  bool offMainThread = false;
  // Once the scene is built it stands behind the loading frame: a redraw
  // would draw it too, a whole frame for nothing, so none follows this step.
  bool sceneBehind = false;
};

class LoadSteps {
 public:
  LoadSteps() = default;
  ~LoadSteps();  // waits for a worker still running
  LoadSteps(LoadSteps&&) = default;
  LoadSteps& operator=(LoadSteps&&) = default;

  void add(LoadStep step);
  // Begins the offMainThread steps, in their order, on one worker. Without
  // it (and in the browser, which has no threads) they run in their turn.
  void startWorker();

  // Runs the next step (waits for it when the worker has it); false when
  // every step is done.
  bool runNext();

  int done() const { return static_cast<int>(done_); }
  int total() const { return static_cast<int>(steps_.size()); }
  bool finished() const { return done_ == steps_.size(); }
  // The step runNext would run ("" once finished).
  const std::string& nextName() const;
  // The step runNext ran last left the scene behind the loading frame.
  bool sceneBehind() const { return done_ > 0 && steps_[done_ - 1].sceneBehind; }

 private:
  std::vector<LoadStep> steps_;
  size_t done_ = 0;
  std::vector<std::shared_future<void>> made_;  // per step; valid for the worker's
  std::future<void> worker_;
};

// A scene's heavy pieces: made before its build (its sounds, its pictures),
// or after it (what depends on the built scene and the window).
struct ScenePreparation {
  std::vector<LoadStep> before;
  std::vector<LoadStep> after;
};
using PreparationFn = std::function<ScenePreparation(Engine&)>;
void addScenePreparation(const std::string& scene, PreparationFn prepare);

// The steps of a window's start: the window's own (start, such as opening
// the devices), the first scene's preparation before its build, the build
// itself (loadFirstScene), then the rest of its preparation.
LoadSteps firstSceneSteps(Engine& engine, const RunOptions& opts, std::vector<LoadStep> start = {});

}  // namespace eng
