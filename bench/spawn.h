#pragma once
// Runs the game as a player starts it: a whole process, its script on
// standard input, timed from exec, its peak resident memory from wait4.
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Run {
  double firstLineMs = -1.0;  // exec to the first line on stdout
  double totalMs = 0.0;       // exec to exit
  double peakRssMb = 0.0;
  int status = -1;
  std::string out;
};

// Runs game with args, the script on its standard input; on the processors
// listed in cpus when any are given (as `taskset -c` would). started, when
// given, hears the process id once it runs (a watcher of its memory).
inline Run spawnGame(const std::string& game, const std::vector<std::string>& args, const std::string& script,
                     const std::vector<int>& cpus = {}, const std::function<void(pid_t)>& started = {}) {
  using Clock = std::chrono::steady_clock;
  Run r;
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return r;
  std::vector<char*> argv{const_cast<char*>(game.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) dup2(devNull, 2);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    if (!cpus.empty()) {
      cpu_set_t set;
      CPU_ZERO(&set);
      for (int c : cpus) CPU_SET(c, &set);
      sched_setaffinity(0, sizeof set, &set);
    }
    execv(game.c_str(), argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  if (pid < 0) {
    close(in[1]);
    close(out[0]);
    return r;
  }
  if (started) started(pid);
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

}  // namespace bench
