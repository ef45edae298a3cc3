#include "platform/render/gl/compiler_pages.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#include <unistd.h>
#define DRAGRACE_COMPILER_PAGES 1
#endif

namespace eng::gl {

namespace {

// LLVM as Mesa links it: libLLVM-15.so.1, libLLVM.so.18.1, ...
bool isCompilerLibrary(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  return file.rfind("libLLVM", 0) == 0 && file.find(".so") != std::string::npos &&
         path.find(" (deleted)") == std::string::npos;
}

#ifdef DRAGRACE_COMPILER_PAGES
std::string readFile(const char* path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The resident file-backed and shared memory (the third figure of statm).
size_t fileResident() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long size = 0, resident = 0, shared = 0;
  const int n = std::fscanf(f, "%lu %lu %lu", &size, &resident, &shared);
  std::fclose(f);
  return n == 3 ? static_cast<size_t>(shared) * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}
#endif

}  // namespace

std::vector<CodeRange> compilerCode(const std::string& maps) {
  std::vector<CodeRange> ranges;
  std::istringstream in(maps);
  std::string line;
  while (std::getline(in, line)) {
    // begin-end perms offset dev inode path
    std::istringstream l(line);
    std::string span, perms, offset, dev, inode, path;
    if (!(l >> span >> perms >> offset >> dev >> inode)) continue;
    std::getline(l >> std::ws, path);
    if (perms != "r-xp" || !isCompilerLibrary(path)) continue;
    const size_t dash = span.find('-');
    if (dash == std::string::npos) continue;
    CodeRange r;
    try {
      r.begin = static_cast<uintptr_t>(std::stoull(span.substr(0, dash), nullptr, 16));
      r.end = static_cast<uintptr_t>(std::stoull(span.substr(dash + 1), nullptr, 16));
    } catch (...) {
      continue;
    }
    if (r.end > r.begin) ranges.push_back(r);
  }
  return ranges;
}

size_t CompilerPages::release() {
#ifdef DRAGRACE_COMPILER_PAGES
  size_t bytes = 0;
  for (const CodeRange& r : compilerCode(readFile("/proc/self/maps")))
    if (madvise(reinterpret_cast<void*>(r.begin), r.end - r.begin, MADV_DONTNEED) == 0) bytes += r.end - r.begin;
  return bytes;
#else
  return 0;
#endif
}

void CompilerPages::handBackIfGrown() {
#ifdef DRAGRACE_COMPILER_PAGES
  if (fileResident() < baseline_ + kBurst) return;
  release();
  baseline_ = fileResident();
#endif
}

}  // namespace eng::gl
