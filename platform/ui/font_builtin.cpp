#include "platform/ui/font_builtin.h"

#if defined(DRAGRACE_BUILTIN_FONT) && !defined(__EMSCRIPTEN__)
// The file goes into the program's read-only data as it is (some 750 kB).
asm(".section .rodata\n"
    ".balign 16\n"
    ".globl dragrace_builtin_font_begin\n"
    "dragrace_builtin_font_begin:\n"
    ".incbin \"" DRAGRACE_BUILTIN_FONT "\"\n"
    ".globl dragrace_builtin_font_end\n"
    "dragrace_builtin_font_end:\n"
    ".previous\n");
extern "C" const unsigned char dragrace_builtin_font_begin[];
extern "C" const unsigned char dragrace_builtin_font_end[];

namespace eng {
BuiltinFont builtinFont() {
  return {dragrace_builtin_font_begin, static_cast<size_t>(dragrace_builtin_font_end - dragrace_builtin_font_begin)};
}
}  // namespace eng
#else
namespace eng {
BuiltinFont builtinFont() { return {}; }
}  // namespace eng
#endif
