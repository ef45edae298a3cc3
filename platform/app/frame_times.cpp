#include "platform/app/frame_times.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/engine.h"

namespace eng {

void FrameTimes::frameDone(const Engine& engine) {
  if (!on()) return;
  const Clock::time_point now = Clock::now();
  const float ms = std::chrono::duration<float, std::milli>(now - last_).count();
  last_ = now;
  const std::string& name = engine.scenes.activeName();
  auto it = std::find(sceneNames_.begin(), sceneNames_.end(), name);
  if (it == sceneNames_.end()) it = sceneNames_.insert(sceneNames_.end(), name);
  frames_.push_back({engine.time.frameCount(), static_cast<int>(it - sceneNames_.begin()), ms});
}

bool FrameTimes::write() {
  if (!on() || written_) return true;
  written_ = true;
  std::FILE* f = std::fopen(path_.c_str(), "w");
  if (!f) {
    std::fprintf(stderr, "dragrace: cannot write the frame times to %s\n", path_.c_str());
    return false;
  }
  for (const Frame& fr : frames_)
    std::fprintf(f, "%lld\t%s\t%.3f\n", fr.frame, sceneNames_[static_cast<size_t>(fr.scene)].c_str(), fr.ms);
  return std::fclose(f) == 0;
}

}  // namespace eng
