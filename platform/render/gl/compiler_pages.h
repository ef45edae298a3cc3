#pragma once
// The shader compiler's code pages, handed back between compiles. Mesa's
// drivers compile every shader variant with LLVM, a 100 MB library of which a
// burst of compiles (a scene's first frames) leaves some 30-50 MB of code
// mapped into the process, and mapped it stays: on llvmpipe that was a
// quarter of the resident memory at the peak of a race, for code that runs
// only while a shader is compiled. The pages are clean copies of the file, so
// they are let go with madvise(MADV_DONTNEED): they stay in the page cache,
// and a later compile maps back what it runs in minor faults (no disk read).
//
// Only the library's executable mapping is let go. Its read-only data after
// relocation is written memory (DONTNEED would bring back the file's bytes,
// pointers unrelocated); its data and everything else stay as they are.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng::gl {

struct CodeRange {
  uintptr_t begin = 0, end = 0;
};

// The compiler's executable, private mappings in the text of a
// /proc/PID/maps file.
std::vector<CodeRange> compilerCode(const std::string& maps);

class CompilerPages {
 public:
  // Once a frame, after the present: when the process's file-backed
  // resident memory grew by kBurst since the last hand-back (a frame that
  // compiled), hands the pages back.
  void handBackIfGrown();
  // Hands the pages back now; the bytes of the mappings let go (0 where
  // there is no such library or no /proc).
  static size_t release();

  // What a frame's compiles map: well over what a frame that compiled
  // nothing maps (a library's first use, a page of data).
  static constexpr size_t kBurst = size_t{4} << 20;

 private:
  size_t baseline_ = 0;  // file-backed resident bytes after the last hand-back
};

}  // namespace eng::gl
