#pragma once
// How work made for later starts (sounds, the dial's face): on a worker
// thread, or in the browser build, which runs without threads, the first
// time its result is asked for.
#include <future>

namespace eng {

#ifdef __EMSCRIPTEN__
inline constexpr std::launch kLaterLaunch = std::launch::deferred;
#else
inline constexpr std::launch kLaterLaunch = std::launch::async;
#endif

}  // namespace eng
