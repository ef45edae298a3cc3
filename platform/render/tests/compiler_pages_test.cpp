// Only the compiler's executable mapping is handed back: its relocated
// read-only data is written memory, which madvise would reset to the file's
// bytes, and every other library's pages are in use every frame.
#include "platform/render/gl/compiler_pages.h"

#include <gtest/gtest.h>

namespace eng::gl {
namespace {

TEST(CompilerPages, OnlyTheCompilersExecutableMappingIsChosen) {
  struct Case {
    const char* what;
    const char* line;
    bool chosen;
  } cases[] = {
      {"LLVM's code", "7f5f1c400000-7f5f22b7c000 r-xp 01000000 fe:00 331 /usr/lib/x86_64-linux-gnu/libLLVM-15.so.1",
       true},
      {"a newer LLVM's", "7f00000000-7f00100000 r-xp 00000000 08:01 12 /usr/lib64/libLLVM.so.18.1", true},
      {"its relocated data", "7f5f22b7d000-7f5f2339b000 r--p 07f7c000 fe:00 331 /usr/lib/x86_64-linux-gnu/libLLVM-15.so.1",
       false},
      {"its headers", "7f5f1b000000-7f5f1c400000 r--p 00000000 fe:00 331 /usr/lib/x86_64-linux-gnu/libLLVM-15.so.1",
       false},
      {"its writable data", "7f5f2339b000-7f5f233e1000 rw-p 0879a000 fe:00 331 /usr/lib/x86_64-linux-gnu/libLLVM-15.so.1",
       false},
      {"the driver", "7f5f23690000-7f5f246da000 r-xp 00090000 fe:00 52 /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
       false},
      {"a directory named for it", "7f0000-7f1000 r-xp 00000000 fe:00 9 /opt/libLLVM-15/lib/libfoo.so", false},
      {"a shared mapping", "7f0000-7f1000 r-xs 00000000 fe:00 9 /usr/lib/libLLVM-15.so.1", false},
      {"a replaced file", "7f0000-7f1000 r-xp 00000000 fe:00 9 /usr/lib/libLLVM-15.so.1 (deleted)", false},
      {"anonymous memory", "7f0000-7f1000 r-xp 00000000 00:00 0", false},
      {"a garbled line", "zz-7f1000 r-xp 00000000 fe:00 9 /usr/lib/libLLVM-15.so.1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(compilerCode(c.line).size(), c.chosen ? 1u : 0u) << c.what;
}

TEST(CompilerPages, EveryCodeMappingOfAFileIsGivenWithItsBounds) {
  const std::string maps =
      "55b0d9895000-55b0defa2000 rw-p 00000000 00:00 0                          [heap]\n"
      "7f5f1c400000-7f5f22b7c000 r-xp 01000000 fe:00 331                     /usr/lib/libLLVM-15.so.1\n"
      "7f5f22b7d000-7f5f2339b000 r--p 07f7c000 fe:00 331                     /usr/lib/libLLVM-15.so.1\n"
      "7f6000000000-7f6000002000 r-xp 08000000 fe:00 331                     /usr/lib/libLLVM-15.so.1\n";
  const std::vector<CodeRange> r = compilerCode(maps);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].begin, 0x7f5f1c400000u);
  EXPECT_EQ(r[0].end, 0x7f5f22b7c000u);
  EXPECT_EQ(r[1].begin, 0x7f6000000000u);
  EXPECT_EQ(r[1].end, 0x7f6000002000u);
}

}  // namespace
}  // namespace eng::gl
