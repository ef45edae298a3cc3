// Opening SDL2 by hand: every function found, or a message that says why not.
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/sdl_library.h"

namespace eng {
namespace {

#ifndef __EMSCRIPTEN__
TEST(SdlLibrary, FindsEveryFunctionOrSaysWhatWasMissing) {
  SdlApi api;
  std::string error;
  ASSERT_TRUE(detail::loadSdlFrom("libSDL2-2.0.so.0", api, error)) << error;
#define ENG_SDL_CHECK(name) EXPECT_NE(api.name, nullptr) << "SDL_" #name;
  ENG_SDL_FUNCTIONS(ENG_SDL_CHECK)
#undef ENG_SDL_CHECK
  EXPECT_EQ(api.WasInit(SDL_INIT_VIDEO), 0u) << "opening the library starts nothing";

  struct Case {
    const char* file;
    const char* says;
  } cases[] = {
      {"libdragrace-no-such-sdl.so.0", "cannot load SDL2 (libdragrace-no-such-sdl.so.0)"},
      {"libm.so.6", "libm.so.6 has no SDL_SetHintWithPriority"},
  };
  for (const Case& c : cases) {
    SdlApi other;
    error.clear();
    EXPECT_FALSE(detail::loadSdlFrom(c.file, other, error)) << c.file;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(SdlLibrary, TheGameOpensItOnceForEveryone) {
  std::string error;
  ASSERT_TRUE(openSdl(error)) << error;
  EXPECT_EQ(&sdl(), &sdl());
  EXPECT_NE(sdl().PollEvent, nullptr);
}
#endif

}  // namespace
}  // namespace eng
