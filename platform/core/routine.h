#pragma once
// Routines as C++20 coroutines, resumed by the frame loop:
//
//   eng::Routine Pulse() {
//     while (true) {
//       co_await eng::waitSeconds(0.5f);   // game time: frozen at time scale 0
//       co_await eng::nextFrame();
//       co_await eng::endOfFrame();        // after rendering and the GUI pass
//     }
//   }
//   startRoutine(Pulse(), "Pulse");
#include <coroutine>
#include <exception>
#include <utility>

namespace eng {

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds };

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    float seconds = 0.0f;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

struct RoutineWait {
  WaitKind kind;
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = kind;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};

inline RoutineWait nextFrame() { return {WaitKind::NextFrame}; }
inline RoutineWait endOfFrame() { return {WaitKind::EndOfFrame}; }
inline RoutineWait waitSeconds(float s) { return {WaitKind::Seconds, s}; }

}  // namespace eng
