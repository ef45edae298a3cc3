// Whole processes of the game, as a player starts them: the time from exec
// to the first frame (windowed and headless), a whole headless race, each
// race level's cold load, and the resident memory at its peak.
//
//   startup_bench GAME   (GAME: the dragrace binary; windowed runs need a
//                         display, bench/run provides one under Xvfb)
//
// The first frame is timed by the script's `print frame`. Headless, after
// `frames 1`: the menu's first frame, built and run, counted to the
// process's exit. In a window the script
// starts with the first frame on screen, the loading frame, so `print frame`
// alone answers then; the menu follows once its pieces are made, timed by a
// second run's `frames 1` (the first command that needs the menu lets the
// load finish). Each figure is the median of several runs; the peak resident
// set comes from wait4.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/figures.h"
#include "bench/spawn.h"

namespace {

using bench::Run;

Run run(const std::string& game, const std::vector<std::string>& args, const std::string& script) {
  return bench::spawnGame(game, args, script);
}

using bench::median;

struct Figures {
  std::vector<double> firstLine, total, rss;
  int failures = 0;
  void add(const Run& r) {
    if (r.status != 0 || r.firstLineMs < 0.0) {
      ++failures;
      return;
    }
    firstLine.push_back(r.firstLineMs);
    total.push_back(r.totalMs);
    rss.push_back(r.peakRssMb);
  }
};

Figures repeat(int times, const std::string& game, const std::vector<std::string>& args, const std::string& script) {
  Figures f;
  for (int i = 0; i < times; ++i) f.add(run(game, args, script));
  return f;
}

// A fresh store each run: a first start, as a new player's.
std::vector<std::string> withPrefs(std::vector<std::string> args) {
  static const std::string prefs = "/tmp/dragrace-bench-" + std::to_string(getpid()) + ".sqlite3";
  std::remove(prefs.c_str());
  args.insert(args.begin(), {"--prefs", prefs});
  return args;
}

void report(const char* what, const Figures& f, double ms) {
  std::printf("%-44s %9.1f ms", what, ms);
  if (f.failures) std::printf("   (%d runs failed)", f.failures);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: startup_bench GAME\n");
    return 2;
  }
  const std::string game = argv[1];
  constexpr int kRuns = 5;
  const std::string firstFrame = "frames 1\nprint frame\n";

  // The first scene of the build list (the menu), its first frame, then the
  // process ends: nothing it started may hold up its exit.
  Figures headless = repeat(kRuns, game, withPrefs({"--headless", "--script", "-"}), firstFrame);
  report("headless: exec to the menu's first frame and exit", headless, median(headless.total));
  bench::recordFigure("startup.headless_first_frame_ms", median(headless.total));
  std::printf("%-44s %9.1f MB\n", "headless menu start: peak resident memory", median(headless.rss));
  bench::recordFigure("memory.headless_menu_peak_mb", median(headless.rss));

  Figures windowed = repeat(kRuns, game, withPrefs({"--script", "-"}), "print frame\n");
  report("windowed: exec to the first frame on screen", windowed, median(windowed.firstLine));
  bench::recordFigure("startup.windowed_first_frame_ms", median(windowed.firstLine));
  Figures menu = repeat(kRuns, game, withPrefs({"--script", "-"}), firstFrame);
  report("windowed: exec to the menu's first frame", menu, median(menu.firstLine));
  bench::recordFigure("startup.windowed_menu_frame_ms", median(menu.firstLine));

  // A whole race: intro, countdown, the bot shifting and drifting, the
  // results; then the process ends.
  const std::string race =
      "print frame\nbot shift perfect\nbot drift on\nuntil GameMnger.mc == true within 90\nframes 1\n";
  Figures races = repeat(kRuns, game, withPrefs({"--headless", "--scene", "level1", "--script", "-"}), race);
  report("headless race process: exec to exit", races, median(races.total));
  bench::recordFigure("startup.headless_race_process_ms", median(races.total));
  std::printf("%-44s %9.1f MB\n", "headless race: peak resident memory", median(races.rss));
  bench::recordFigure("memory.headless_peak_mb", median(races.rss));

  // Windowed, two seconds of a race: every mesh, texture and sound is up.
  Figures shown = repeat(3, game, withPrefs({"--scene", "level1", "--script", "-"}), "print frame\nframes 120\n");
  std::printf("%-44s %9.1f MB\n", "windowed race: peak resident memory", median(shown.rss));
  bench::recordFigure("memory.windowed_peak_mb", median(shown.rss));
  return headless.failures + windowed.failures + menu.failures + races.failures + shown.failures ? 1 : 0;
}
