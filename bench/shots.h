#pragma once
// With DRAGRACE_BENCH_SHOTS set to a folder, a frame benchmark saves the
// frame it measures there, for before/after comparisons of a change to the
// drawing; without it, nothing.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/render/renderer.h"

namespace bench {

inline void saveShot(eng::Renderer& renderer, const char* name) {
  const char* dir = std::getenv("DRAGRACE_BENCH_SHOTS");
  if (!dir || !*dir) return;
  std::string error;
  if (!renderer.saveScreenshot(std::string(dir) + "/" + name, error)) std::fprintf(stderr, "%s\n", error.c_str());
}

}  // namespace bench
