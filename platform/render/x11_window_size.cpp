/*
 * Finds SDL's window-info call and Xlib's geometry call at run time, and feeds the display and
 * window handle from the first into the second.
 */
#include "platform/render/x11_window_size.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace eng {

bool x11WindowSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
  // SDL is opened with its symbols global (platform/sdl); Xlib is SDL's own.
  using GetWMInfo = SDL_bool (*)(SDL_Window*, SDL_SysWMinfo*);
  auto getWMInfo = reinterpret_cast<GetWMInfo>(dlsym(RTLD_DEFAULT, "SDL_GetWindowWMInfo"));
  if (!window || !getWMInfo) return false;
  SDL_SysWMinfo info;
  // SDL reads this version to learn which struct layout the caller has, so it must be set before
  // the call.
  SDL_VERSION(&info.version);
  if (!getWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  // RTLD_NOLOAD yields a handle only if Xlib is already in the process, yet still takes a
  // reference, which dlclose gives back.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!xlib) return false;
  using GetGeometry = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
  auto getGeometry = reinterpret_cast<GetGeometry>(dlsym(xlib, "XGetGeometry"));
  Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  // A missing symbol counts as failure here rather than returning early, so dlclose still runs.
  const bool got =
      getGeometry && getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth) != 0;
  dlclose(xlib);
  if (!got) return false;
  // Written only on success; after false the caller's values are unchanged.
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
#else
  (void)window;
  (void)width;
  (void)height;
  return false;
#endif
}

}  // namespace eng
