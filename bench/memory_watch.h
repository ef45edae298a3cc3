#pragma once
// Where a running game's memory is, from outside it: what /proc/PID/smaps
// says each mapping holds, summed by what the mapping is (the malloc heap,
// the JIT's code, LLVM's and the GL driver's libraries, the window's shared
// images, the game's own binary, other libraries), and a watcher that keeps
// the summary taken nearest the process's peak.
//
// The watcher reads /proc/PID/statm every few milliseconds (a few
// microseconds of the kernel's time) and the whole smaps only when the
// process has grown past the last summary by a megabyte, at most ten times a
// second: smaps walks every mapping under the process's memory lock, and a
// game that maps or unmaps memory meanwhile waits for it.
#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace bench {

struct MemoryMap {
  enum Kind { Heap, Jit, Llvm, Driver, Images, Game, Libraries, Other, Kinds };
  static constexpr std::array<const char*, Kinds> kNames{"heap",       "JIT code", "LLVM",     "GL driver",
                                                          "X/shm images", "game",     "libraries", "other"};
  std::array<double, Kinds> mb{};
  double totalMb = 0.0;
  double anonymousMb = 0.0;  // private pages written, of every kind

  // The mapping's kind from its permissions and path (as smaps's header line
  // gives them).
  static Kind kindOf(const std::string& perms, const std::string& path) {
    if (path.empty() || path == "[heap]") return perms.find('x') != std::string::npos ? Jit : Heap;
    if (path.find("libLLVM") != std::string::npos) return Llvm;
    if (path.find("_dri.so") != std::string::npos || path.find("libgallium") != std::string::npos ||
        path.find("/dri/") != std::string::npos || path.find("libglapi") != std::string::npos)
      return Driver;
    if (path.rfind("/SYSV", 0) == 0 || path.rfind("/dev/shm", 0) == 0 || path.rfind("/memfd:", 0) == 0 ||
        path.rfind("/dev/dri", 0) == 0)
      return Images;
    if (path.size() >= 9 && path.compare(path.size() - 9, 9, "/dragrace") == 0) return Game;
    if (path[0] == '/') return Libraries;
    return Other;  // [stack], [vdso], [vvar], ...
  }

  // Reads /proc/PID/smaps; false when it cannot (the process has gone).
  bool read(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
    if (!in) return false;
    *this = MemoryMap{};
    std::string line;
    Kind kind = Other;
    bool any = false;
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
        // "start-end perms offset dev inode   path"
        char perms[8] = {};
        int pathAt = 0;
        if (std::sscanf(line.c_str(), "%*s %7s %*s %*s %*s %n", perms, &pathAt) < 1) continue;
        std::string path = pathAt > 0 && static_cast<size_t>(pathAt) <= line.size() ? line.substr(pathAt) : "";
        kind = kindOf(perms, path);
        any = true;
        continue;
      }
      long kb = 0;
      if (std::sscanf(line.c_str(), "Rss: %ld kB", &kb) == 1) {
        mb[kind] += kb / 1024.0;
        totalMb += kb / 1024.0;
      } else if (std::sscanf(line.c_str(), "Anonymous: %ld kB", &kb) == 1) {
        anonymousMb += kb / 1024.0;
      }
    }
    return any;
  }

  void print(const char* indent) const {
    std::printf("%s%.1f MB:", indent, totalMb);
    for (int k = 0; k < Kinds; ++k) std::printf(" %s %.1f", kNames[static_cast<size_t>(k)], mb[static_cast<size_t>(k)]);
    std::printf(" (anonymous %.1f)\n", anonymousMb);
  }
};

// Resident kB of a process now, 0 once it has gone.
inline long residentKbOf(pid_t pid) {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/statm").c_str(), "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Watches one process from the moment watch() is called until stop().
class PeakWatcher {
 public:
  PeakWatcher() = default;
  PeakWatcher(const PeakWatcher&) = delete;
  PeakWatcher& operator=(const PeakWatcher&) = delete;
  ~PeakWatcher() { stop(); }

  void watch(pid_t pid) {
    stop();
    done_ = false;
    thread_ = std::thread([this, pid] { run(pid); });
  }
  void stop() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
  }
  // The summary taken nearest the peak (totalMb 0 when none was taken).
  MemoryMap atPeak() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return atPeak_;
  }
  // The most resident memory a statm poll saw.
  double polledPeakMb() const { return polledPeakKb_ / 1024.0; }

 private:
  void run(pid_t pid) {
    using Clock = std::chrono::steady_clock;
    long summarisedKb = 0;
    Clock::time_point lastSummary{};
    while (!done_) {
      const long kb = residentKbOf(pid);
      if (kb > polledPeakKb_) polledPeakKb_ = kb;
      const Clock::time_point now = Clock::now();
      if (kb > summarisedKb + 1024 && now - lastSummary >= std::chrono::milliseconds(100)) {
        MemoryMap m;
        if (m.read(pid) && m.totalMb * 1024.0 > summarisedKb) {
          summarisedKb = static_cast<long>(m.totalMb * 1024.0);
          std::lock_guard<std::mutex> lock(mutex_);
          atPeak_ = m;
        }
        lastSummary = now;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  std::thread thread_;
  std::atomic<bool> done_{true};
  std::atomic<long> polledPeakKb_{0};
  mutable std::mutex mutex_;
  MemoryMap atPeak_;
};

}  // namespace bench
