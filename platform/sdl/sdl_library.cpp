#include "platform/sdl/sdl_library.h"

#include <cstdlib>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include "platform/core/log.h"

namespace eng {

namespace detail {

bool loadSdlFrom(const char* file, SdlApi& api, std::string& error) {
#ifdef __EMSCRIPTEN__
  (void)file;
  (void)error;
#define ENG_SDL_DIRECT(name) api.name = &::SDL_##name;
  ENG_SDL_FUNCTIONS(ENG_SDL_DIRECT)
#undef ENG_SDL_DIRECT
  return true;
#else
  // Kept open for the life of the process, as a linked library would be.
  void* lib = dlopen(file, RTLD_NOW | RTLD_GLOBAL);
  if (!lib) {
    const char* why = dlerror();
    error = std::string("cannot load SDL2 (") + file + "): " + (why ? why : "unknown error");
    return false;
  }
#define ENG_SDL_LOOKUP(name)                                                                  \
  api.name = reinterpret_cast<decltype(api.name)>(dlsym(lib, "SDL_" #name));                  \
  if (!api.name) {                                                                            \
    error = std::string(file) + " has no SDL_" #name ": not the SDL2 the game was built for"; \
    return false;                                                                             \
  }
  ENG_SDL_FUNCTIONS(ENG_SDL_LOOKUP)
#undef ENG_SDL_LOOKUP
  return true;
#endif
}

}  // namespace detail

namespace {

struct Loaded {
  SdlApi api;
  std::string error;
  bool ok = false;
};

const Loaded& loaded() {
  static const Loaded once = [] {
    Loaded l;
    l.ok = detail::loadSdlFrom("libSDL2-2.0.so.0", l.api, l.error);
    return l;
  }();
  return once;
}

}  // namespace

bool openSdl(std::string& error) {
  const Loaded& l = loaded();
  if (!l.ok) error = l.error;
  return l.ok;
}

const SdlApi& sdl() {
  const Loaded& l = loaded();
  if (!l.ok) {
    Log::error(l.error);
    std::exit(1);
  }
  return l.api;
}

}  // namespace eng
