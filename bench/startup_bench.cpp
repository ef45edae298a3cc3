// Whole processes of the game, as a player starts them: the time from exec
// to the first frame (windowed and headless), a whole headless race, each
// race level's cold load, and the resident memory at its peak.
//
//   startup_bench GAME   (GAME: the dragrace binary; windowed runs need a
//                         display, bench/run provides one under Xvfb)
//
// The first frame is timed by the script's `print frame`. Headless, after
// `frames 1`: the menu's first frame, built and run. In a window the script
// starts with the first frame on screen, the loading frame, so `print frame`
// alone answers then; the menu follows once its pieces are made, timed by a
// second run's `frames 1` (the first command that needs the menu lets the
// load finish). Each figure is the median of several runs; the peak resident
// set comes from wait4.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/figures.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
  double firstLineMs = -1.0;  // exec to the first line on stdout
  double totalMs = 0.0;       // exec to exit
  double peakRssMb = 0.0;
  int status = -1;
  std::string out;
};

// Runs the game with args, the script given on its standard input.
Run run(const std::string& game, const std::vector<std::string>& args, const std::string& script) {
  Run r;
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return r;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, in[0], 0);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&fa, in[1]);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  std::vector<char*> argv{const_cast<char*>(game.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, game.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(in[0]);
  close(out[1]);
  if (spawned != 0) {
    close(in[1]);
    close(out[0]);
    return r;
  }
  if (write(in[1], script.data(), script.size()) < 0) r.status = -2;
  close(in[1]);
  char buf[4096];
  for (;;) {
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    if (r.firstLineMs < 0.0 && std::memchr(buf, '\n', static_cast<size_t>(n)))
      r.firstLineMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    r.out.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  int status = 0;
  rusage use{};
  wait4(pid, &status, 0, &use);
  r.totalMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  r.peakRssMb = static_cast<double>(use.ru_maxrss) / 1024.0;  // kB on Linux
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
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

  // The first scene of the build list, up to its first frame.
  Figures headless = repeat(kRuns, game, withPrefs({"--headless", "--script", "-"}), firstFrame);
  report("headless: exec to the first frame", headless, median(headless.firstLine));
  bench::recordFigure("startup.headless_first_frame_ms", median(headless.firstLine));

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
