// Each race level's load, cold: every level in a fresh process (forked
// before anything was built, so no mesh, picture or sound is cached yet),
// from the load request to the scene standing ready, headless. The median
// of a few processes per level.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/figures.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "scenes/level_scene.h"

namespace {

double loadOnce(int level) {
  eng::Log::setQuiet(true);
  eng::Engine engine;
  registerLevels(engine);
  const int index = engine.scenes.indexOf("level" + std::to_string(level));
  if (index < 0) return -1.0;
  const auto start = std::chrono::steady_clock::now();
  engine.loadNow(index);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Loads the level in a child process and hands back its time.
double coldLoad(int level) {
  int fd[2];
  if (pipe(fd) != 0) return -1.0;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    const double ms = loadOnce(level);
    if (write(fd[1], &ms, sizeof ms) != sizeof ms) _exit(1);
    _exit(0);
  }
  close(fd[1]);
  double ms = -1.0;
  if (pid < 0 || read(fd[0], &ms, sizeof ms) != sizeof ms) ms = -1.0;
  close(fd[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return ms;
}

}  // namespace

int main() {
  constexpr int kLevels = 10, kRuns = 3;
  double worst = 0.0;
  bool failed = false;
  for (int level = 1; level <= kLevels; ++level) {
    std::vector<double> ms;
    for (int i = 0; i < kRuns; ++i) ms.push_back(coldLoad(level));
    std::sort(ms.begin(), ms.end());
    const double m = ms[kRuns / 2];
    if (ms.front() < 0.0) failed = true;
    std::printf("level%-3d cold load %8.1f ms\n", level, m);
    bench::recordFigure(("level.load_ms." + std::to_string(level)).c_str(), m);
    worst = std::max(worst, m);
  }
  bench::recordFigure("level.load_worst_ms", worst);
  return failed ? 1 : 0;
}
