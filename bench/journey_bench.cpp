// The whole journey a player makes, in the real window: the menu, the
// garage, the level select, a full race of level 1, its result, and back to
// the menu, from a fresh store. A player feels one long frame more than an
// average, so this counts the frames over 33 ms (two frames of a 60 Hz
// screen) and over 50 ms, names the worst and where it fell, and gives the
// median and the 99th percentile, with the peak resident memory of the whole
// process; at 1280x720, at a phone's 844x390, and at 1280x720 on two
// processors (`taskset -c 0,1`: a small machine's share).
//
//   journey_bench GAME [1280x720|844x390|2cpu ...]   (a display is needed;
//   bench/run runs it under Xvfb; tags pick journeys, by default all three)
//
// The frames are the game's own record (--frame-times): the wall time from
// one frame's present to the next, from the menu's first frame on, and the
// game thread's processor time in it (a busy machine's noise moves it less).
// The record also gives each frame's resident memory and the peak so far, so
// the benchmark names the frame where the peak fell and what each scene held
// at most and left to the next; a watcher reads the process's smaps as it
// nears its peak, and says what the memory there is made of.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/figures.h"
#include "bench/memory_watch.h"
#include "bench/spawn.h"

namespace {

// The journey as a player drives it. The first level start would be the
// tutorial; a player who has seen it races level 1 itself, closing the house
// advert that the start shows once it may be closed. The wall clock is
// pinned, so however slowly the race runs no second advert falls due on the
// way back to the menu.
const char* const kJourney =
    "clock set 2026-12-23T10:00:00\n"
    "frames 2\n"
    "expect scene == menu\n"
    "pref set firsttime int 1\n"
    "click path:Canvas/Privacy/Card/Accept\n"
    "frames 30\n"
    "click path:Canvas/Menu/Play\n"
    "frames 20\n"
    "click path:Canvas/ModeSelection/Card/OnePlayer\n"
    "until scene == store within 5\n"
    "frames 60\n"
    "key return\n"
    "until scene == levels within 5\n"
    "frames 60\n"
    "click path:Canvas/Start\n"
    "until scene == level1 within 10\n"
    "frames 150\n"
    "ads close\n"
    "bot shift perfect\n"
    "bot drift on\n"
    "until GameMnger.mc == true within 120\n"
    "frames 60\n"
    "key m\n"
    "until scene == menu within 10\n"
    "frames 60\n";

struct Frame {
  long frame = 0;
  std::string scene;
  double ms = 0.0;
  double cpuMs = 0.0;  // the game thread's processor time
  long residentKb = 0;
  long peakKb = 0;  // the process's peak so far
};

std::vector<Frame> readFrames(const std::string& path) {
  std::vector<Frame> frames;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    Frame f;
    if (std::getline(l >> f.frame >> std::ws, f.scene, '\t') && l >> f.ms >> f.cpuMs) {
      l >> f.residentKb >> f.peakKb;  // a record without them reads 0
      frames.push_back(f);
    }
  }
  return frames;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return -1.0;
  std::sort(v.begin(), v.end());
  const size_t i = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
  return v[std::min(i, v.size() - 1)];
}

// Where the memory went: the frame in which the process reached its peak,
// then each scene in turn (a scene met again is a new visit) with the most
// it held and what it held at its last frame, which the next scene starts
// from.
void printMemory(const std::vector<Frame>& frames, const bench::MemoryMap& atPeak, double peakMb) {
  if (frames.back().peakKb <= 0) return;
  const Frame* peak = &frames.front();
  for (const Frame& f : frames)
    if (f.peakKb > peak->peakKb) peak = &f;
  std::printf("  memory: peak %.1f MB reached in frame %ld (%s)", peak->peakKb / 1024.0, peak->frame,
              peak->scene.c_str());
  if (peak->peakKb / 1024.0 < peakMb - 0.5)
    std::printf("; %.1f MB at the exit, after the last frame", peakMb);
  std::printf("\n  by scene (most / at its last frame):");
  for (size_t i = 0; i < frames.size();) {
    size_t j = i;
    long most = 0;
    for (; j < frames.size() && frames[j].scene == frames[i].scene; ++j) most = std::max(most, frames[j].residentKb);
    std::printf(" %s %.1f/%.1f", frames[i].scene.c_str(), most / 1024.0, frames[j - 1].residentKb / 1024.0);
    i = j;
  }
  std::printf(" MB\n");
  if (atPeak.totalMb > 0.0) atPeak.print("  made of, near the peak (smaps) ");
}

// One journey; false when the run failed.
bool journey(const std::string& game, const char* tag, int width, int height, const std::vector<int>& cpus) {
  const std::string stem = "/tmp/dragrace-journey-" + std::to_string(getpid());
  const std::string prefs = stem + ".sqlite3", times = stem + ".frames";
  std::remove(prefs.c_str());
  std::remove(times.c_str());
  bench::PeakWatcher watcher;
  const bench::Run r = bench::spawnGame(
      game,
      {"--prefs", prefs, "--width", std::to_string(width), "--height", std::to_string(height), "--frame-times", times,
       "--script", "-"},
      kJourney, cpus, [&watcher](pid_t pid) { watcher.watch(pid); });
  watcher.stop();
  const std::vector<Frame> frames = readFrames(times);
  std::remove(prefs.c_str());
  std::remove(times.c_str());
  if (r.status != 0 || frames.empty()) {
    std::printf("journey %s: the run failed (status %d, %zu frames)\n", tag, r.status, frames.size());
    return false;
  }
  std::vector<double> ms;
  int over33 = 0, over50 = 0, cpuOver33 = 0;
  const Frame* worst = &frames.front();
  const Frame* worstCpu = &frames.front();
  for (const Frame& f : frames) {
    ms.push_back(f.ms);
    over33 += f.ms > 33.0;
    over50 += f.ms > 50.0;
    cpuOver33 += f.cpuMs > 33.0;
    if (f.ms > worst->ms) worst = &f;
    if (f.cpuMs > worstCpu->cpuMs) worstCpu = &f;
  }
  std::printf("journey %-10s %5zu frames  over 33 ms %3d  over 50 ms %3d  worst %6.1f ms (%s, frame %ld)  "
              "p50 %5.1f ms  p99 %5.1f ms  peak %6.1f MB\n",
              tag, frames.size(), over33, over50, worst->ms, worst->scene.c_str(), worst->frame,
              percentile(ms, 0.5), percentile(ms, 0.99), r.peakRssMb);
  // The game thread's own processor time a frame: what the frame cost, less
  // what a busy machine's other work took from it.
  std::printf("  game thread: over 33 ms %3d  worst %6.1f ms (%s, frame %ld)\n", cpuOver33, worstCpu->cpuMs,
              worstCpu->scene.c_str(), worstCpu->frame);
  const bench::MemoryMap atPeak = watcher.atPeak();
  printMemory(frames, atPeak, r.peakRssMb);
  const std::string key = std::string("journey.") + tag;
  bench::recordFigure((key + ".over33").c_str(), over33);
  bench::recordFigure((key + ".over50").c_str(), over50);
  bench::recordFigure((key + ".worst_ms").c_str(), worst->ms);
  bench::recordFigure((key + ".p50_ms").c_str(), percentile(ms, 0.5));
  bench::recordFigure((key + ".p99_ms").c_str(), percentile(ms, 0.99));
  bench::recordFigure((key + ".peak_mb").c_str(), r.peakRssMb);
  bench::recordFigure((key + ".cpu_worst_ms").c_str(), worstCpu->cpuMs);
  if (atPeak.totalMb > 0.0) bench::recordFigure((key + ".peak_heap_mb").c_str(), atPeak.mb[bench::MemoryMap::Heap]);
  // The ten worst frames, for whoever chases them.
  std::vector<const Frame*> sorted;
  for (const Frame& f : frames) sorted.push_back(&f);
  std::sort(sorted.begin(), sorted.end(), [](const Frame* a, const Frame* b) { return a->ms > b->ms; });
  std::printf("  slowest:");
  for (size_t i = 0; i < std::min<size_t>(10, sorted.size()); ++i)
    std::printf(" %.1f/%.1f (%s %ld)", sorted[i]->ms, sorted[i]->cpuMs, sorted[i]->scene.c_str(), sorted[i]->frame);
  std::printf("\n");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: journey_bench GAME [1280x720|844x390|2cpu ...]\n");
    return 2;
  }
  const std::string game = argv[1];
  struct Journey {
    const char* tag;
    int width, height;
    std::vector<int> cpus;
  };
  const Journey journeys[] = {{"1280x720", 1280, 720, {}}, {"844x390", 844, 390, {}}, {"2cpu", 1280, 720, {0, 1}}};
  // Tags after the game run only those journeys (a before/after comparison).
  auto wanted = [&](const char* tag) {
    if (argc < 3) return true;
    for (int i = 2; i < argc; ++i)
      if (std::string(argv[i]) == tag) return true;
    return false;
  };
  bool ok = true;
  for (const Journey& j : journeys)
    if (wanted(j.tag)) ok = journey(game, j.tag, j.width, j.height, j.cpus) && ok;
  return ok ? 0 : 1;
}
