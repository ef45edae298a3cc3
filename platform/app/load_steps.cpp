#include "platform/app/load_steps.h"

#include <map>
#include <memory>
#include <system_error>

#include "platform/app/runner.h"
#include "platform/core/engine.h"

namespace eng {

namespace {
std::map<std::string, PreparationFn>& preparations() {
  static std::map<std::string, PreparationFn> p;
  return p;
}
}  // namespace

LoadSteps::~LoadSteps() {
  // Nothing cancels the worker, so this lasts until its remaining steps are done. A moved-from
  // object has no valid future to wait on.
  if (worker_.valid()) worker_.wait();
}

void LoadSteps::add(LoadStep step) {
  steps_.push_back(std::move(step));
  // Keeps made_ parallel to steps_; an invalid future means runNext runs the step itself.
  made_.emplace_back();
}

void LoadSteps::startWorker() {
#ifndef __EMSCRIPTEN__
  if (worker_.valid() || done_ > 0) return;
  // One promise per worker step: the main thread waits for exactly the step
  // whose turn it is, and a step that throws hands its exception over there.
  auto promises = std::make_shared<std::vector<std::pair<size_t, std::promise<void>>>>();
  for (size_t i = 0; i < steps_.size(); ++i) {
    if (!steps_[i].offMainThread || !steps_[i].run) continue;
    promises->emplace_back(i, std::promise<void>());
    made_[i] = promises->back().second.get_future().share();
  }
  if (promises->empty()) return;
  std::vector<std::function<void()>> work;
  for (auto& [i, p] : *promises) work.push_back(steps_[i].run);
  try {
    worker_ = std::async(std::launch::async, [promises, work = std::move(work)] {
      for (size_t k = 0; k < work.size(); ++k) {
        try {
          work[k]();
          (*promises)[k].second.set_value();
        } catch (...) {
          (*promises)[k].second.set_exception(std::current_exception());
        }
      }
    });
  } catch (const std::system_error&) {
    // No worker to be had (a low memory limit): every step runs in its turn here.
    for (auto& [i, p] : *promises) made_[i] = {};
  }
#endif
}

bool LoadSteps::runNext() {
  if (finished()) return false;
  const size_t i = done_;
  if (made_[i].valid()) {
    // A throw here leaves done_ unchanged, so another call meets the same step again.
    made_[i].get();  // the worker's: waits, and rethrows what it threw
  } else if (steps_[i].run) {
    steps_[i].run();
  }
  ++done_;
  return true;
}

const std::string& LoadSteps::nextName() const {
  static const std::string none;
  return finished() ? none : steps_[done_].name;
}

void addScenePreparation(const std::string& scene, PreparationFn prepare) {
  preparations()[scene] = std::move(prepare);
}

LoadSteps firstSceneSteps(Engine& engine, const RunOptions& opts, std::vector<LoadStep> start) {
  const std::string first = opts.scene.empty() ? engine.scenes.first() : opts.scene;
  ScenePreparation prep;
  if (auto it = preparations().find(first); it != preparations().end() && it->second) prep = it->second(engine);
  LoadSteps steps;
  for (LoadStep& s : start) steps.add(std::move(s));
  for (LoadStep& s : prep.before) steps.add(std::move(s));
  steps.add(LoadStep{"scene", [&engine, opts] { loadFirstScene(engine, opts); }, false, true});
  for (LoadStep& s : prep.after) {
    s.sceneBehind = true;
    steps.add(std::move(s));
  }
  return steps;
}

}  // namespace eng
