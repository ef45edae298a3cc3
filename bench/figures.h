#pragma once
// A benchmark's headline figures for the table bench/run prints: each is a
// line "key<TAB>value" appended to the file named by DRAGRACE_FIGURES (when
// set). bench/targets.tsv says what each key is, its target and the figure
// it had before.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench {

inline void recordFigure(const char* key, double value) {
  const char* path = std::getenv("DRAGRACE_FIGURES");
  if (!path || !*path) return;
  if (std::FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s\t%.6g\n", key, value);
    std::fclose(f);
  }
}

// The middle of a set of timings: a busy machine slows some of them, not
// the work timed. -1 for none.
inline double median(std::vector<double> v) {
  if (v.empty()) return -1.0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Processor time of every thread of this process so far, in milliseconds.
inline double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Processor time of the calling thread so far, in milliseconds.
inline double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

}  // namespace bench
