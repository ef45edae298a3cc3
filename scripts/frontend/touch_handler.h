#pragma once
// The touch dispatcher: turns the platform's touches (or, on a Windows or
// macOS desktop with stimulateMouseTouches on, the mouse) into five event
// lists that any behaviour can listen to. One shared instance, made on the
// first request on its own object "TouchHandler", which survives scene loads.
//
// Positions handed to listeners are pixels from the top-left corner of the
// screen: x as the platform gives it, y = screen height - the platform's
// bottom-up y.
//
// Listeners register by appending a TTouches to a list and unregister by
// removing the last occurrence of the same listener (same object, same
// method). The handler never removes a listener by itself; one whose
// behaviour has gone without unregistering is skipped rather than called.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

// A listener of (finger id, position in top-left pixels): an object and one
// of its methods, comparable so that the pair can be taken off a list again.
class TTouches {
 public:
  template <class C>
  TTouches(C* self, void (C::*method)(int, glm::vec2)) : owner_(self), type_(&typeid(method)) {
    static_assert(sizeof(method) <= sizeof(key_), "member pointer larger than expected");
    std::memcpy(key_.data(), &method, sizeof(method));
    if constexpr (std::is_base_of_v<eng::Behaviour, C>) {
      alive_ = self->weak_from_this();
      isBehaviour_ = true;
    }
    call_ = [self, method](int id, glm::vec2 p) { (self->*method)(id, p); };
  }

  void operator()(int fingerID, glm::vec2 touchPosition) const;
  bool operator==(const TTouches& o) const {
    return owner_ == o.owner_ && *type_ == *o.type_ && key_ == o.key_;
  }

 private:
  const void* owner_;
  const std::type_info* type_;
  std::array<unsigned char, 2 * sizeof(void*)> key_{};
  std::weak_ptr<eng::Behaviour> alive_;  // the behaviour that listens
  bool isBehaviour_ = false;
  std::function<void(int, glm::vec2)> call_;
};

// A list of listeners in registration order.
class TouchList {
 public:
  void add(const TTouches& l) { list_.push_back(l); }
  // Removes the last occurrence; false when the listener is not there.
  bool remove(const TTouches& l);
  // The list is read once: listeners added or removed while it runs are
  // called, or still called, from the next event on.
  void raise(int fingerID, glm::vec2 touchPosition) const;
  bool empty() const { return list_.empty(); }
  size_t size() const { return list_.size(); }
  void clear() { list_.clear(); }

 private:
  std::vector<TTouches> list_;
};

class TouchHandler : public eng::Behaviour {
  ENG_BEHAVIOUR(TouchHandler)

 public:
  static bool stimulateMouseTouches;        // mouse for touches on a Windows/macOS desktop
  static eng::Ref<TouchHandler> handler;    // the shared instance

  TouchList onTouchesBegin;
  TouchList onTouchesMoved;
  TouchList onTouchesCancelled;
  TouchList onTouchesEnded;
  TouchList onTouchesStationary;

  // The shared instance; made (object "TouchHandler", kept across loads)
  // when there is none or its object has been destroyed.
  static TouchHandler& SharedHandler();

  // Whether this frame's events come from the mouse rather than touches.
  bool usesMouse() const;
  // The platform's bottom-up pixels to the listeners' top-left ones.
  glm::vec2 toTopLeft(glm::vec2 bottomUp) const;

  void describe(eng::Describer& d) override;
  void update() override;
  void quitting() override;

 private:
  void touchInput();
  void mouseInput();
  // Begin or ended for one button; true when one was raised.
  bool mouseButton(int button, glm::vec2 p);
};
