#pragma once
// A benchmark's headline figures for the table bench/run prints: each is a
// line "key<TAB>value" appended to the file named by DRAGRACE_FIGURES (when
// set). bench/targets.tsv says what each key is, its target and the figure
// it had before.
#include <cstdio>
#include <cstdlib>

namespace bench {

inline void recordFigure(const char* key, double value) {
  const char* path = std::getenv("DRAGRACE_FIGURES");
  if (!path || !*path) return;
  if (std::FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s\t%.6g\n", key, value);
    std::fclose(f);
  }
}

}  // namespace bench
