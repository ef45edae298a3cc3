#pragma once
// How work made for later starts (sounds, the dial's face, the scenery): on
// a worker thread, or the first time its result is asked for, on the thread
// that asks. The browser build runs without threads, and a system out of
// threads or memory (a low memory limit) cannot start one: there the job runs
// inline instead of the game stopping on the failed start.
#include <future>
#include <system_error>
#include <type_traits>
#include <utility>

namespace eng {

#ifdef __EMSCRIPTEN__
inline constexpr std::launch kLaterLaunch = std::launch::deferred;
#else
inline constexpr std::launch kLaterLaunch = std::launch::async;
#endif

template <class F, class... Args>
auto later(F&& f, Args&&... args) -> std::future<std::invoke_result_t<std::decay_t<F>, std::decay_t<Args>...>> {
  if constexpr (kLaterLaunch == std::launch::async) {
    try {
      return std::async(std::launch::async, f, args...);  // copies: f and args stay for the fallback
    } catch (const std::system_error&) {
    }
  }
  return std::async(std::launch::deferred, std::forward<F>(f), std::forward<Args>(args)...);
}

}  // namespace eng
