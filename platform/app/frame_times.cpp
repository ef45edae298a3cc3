#include "platform/app/frame_times.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/app/resident_memory.h"
#include "platform/core/engine.h"

namespace eng {

namespace {
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
}  // namespace

void FrameTimes::start() {
  last_ = Clock::now();
  lastCpuMs_ = threadCpuMs();
}

void FrameTimes::frameDone(const Engine& engine) {
  if (!on()) return;
  const Clock::time_point now = Clock::now();
  const float ms = std::chrono::duration<float, std::milli>(now - last_).count();
  last_ = now;
  const double cpu = threadCpuMs();
  const float cpuMs = static_cast<float>(cpu - lastCpuMs_);
  lastCpuMs_ = cpu;
  const std::string& name = engine.scenes.activeName();
  auto it = std::find(sceneNames_.begin(), sceneNames_.end(), name);
  if (it == sceneNames_.end()) it = sceneNames_.insert(sceneNames_.end(), name);
  // The kernel's high water mark can trail the resident count by its
  // per-thread batches of pages; the peak so far is never under a figure
  // either gave.
  const long resident = residentKb();
  peakKb_ = std::max({peakKb_, resident, peakResidentKb()});
  frames_.push_back({engine.time.frameCount(), static_cast<int>(it - sceneNames_.begin()), ms, cpuMs, resident, peakKb_});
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
    std::fprintf(f, "%lld\t%s\t%.3f\t%.3f\t%ld\t%ld\n", fr.frame, sceneNames_[static_cast<size_t>(fr.scene)].c_str(),
                 fr.ms, fr.cpuMs, fr.residentKb, fr.peakKb);
  return std::fclose(f) == 0;
}

}  // namespace eng
