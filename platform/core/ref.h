#pragma once
// Safe references to objects and behaviours.
//
// The scene owns its objects and every object owns its behaviours through
// shared pointers; everybody else holds a Ref, a weak pointer that reads as
// missing (compares equal to nullptr) once the target has been destroyed. We
// chose weak_ptr over a slot table with generation counters: the hierarchy is
// small, lookups are rare next to the per-frame work, and weak_ptr gives the
// same "stale reference is detected, never followed" guarantee for free.
//
// A Ref also keeps the plain pointer: reading one only asks whether the weak
// pointer has expired (a plain load) instead of locking it (two atomic
// read-modify-writes), and the race reads hundreds of Refs a frame. Objects
// and behaviours are destroyed on the game's thread only, so a Ref that has
// not expired points at a live target for as long as the old locked pointer
// did.
#include <memory>

namespace eng {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& p) : p_(p), raw_(p.get()) {}
  template <class U>
  Ref(const Ref<U>& o) : p_(o.weak()), raw_(o.get()) {}
  // From a raw pointer to something owned by the engine (objects and
  // behaviours derive from enable_shared_from_this).
  Ref(T* raw) {
    if (raw) {
      std::shared_ptr<T> s = std::static_pointer_cast<T>(raw->sharedFromThisBase());
      p_ = s;
      raw_ = s.get();
    }
  }

  T* get() const {
    if (!raw_ || p_.expired() || raw_->isDestroyed()) return nullptr;
    return raw_;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  const std::weak_ptr<T>& weak() const { return p_; }
  void reset() {
    p_.reset();
    raw_ = nullptr;
  }

 private:
  std::weak_ptr<T> p_;
  T* raw_ = nullptr;
};

}  // namespace eng
