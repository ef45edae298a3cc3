#pragma once
// A control's event: a list of listeners called in the order they were added.
// Scene builders bind operations of behaviours by name (bind), the way the
// game's controls call `pause` or `next`; code may add plain functions.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class Behaviour;

// Calls b's operation `op` when run; a behaviour that is gone by then does
// nothing, an operation it does not have is reported in the log.
std::function<void()> boundOperation(Behaviour& b, const std::string& op);
std::string bindingName(const Behaviour& b, const std::string& op);  // "GameMnger.pause"

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void add(Listener fn, std::string name = "code") {
    listeners_.push_back({std::move(fn), std::move(name)});
  }
  void bind(Behaviour& b, const std::string& op) {
    auto call = boundOperation(b, op);
    add([call](Args...) { call(); }, bindingName(b, op));
  }
  void clear() { listeners_.clear(); }
  size_t size() const { return listeners_.size(); }
  bool empty() const { return listeners_.empty(); }
  // Listeners added or removed while it runs take effect the next time.
  void fire(Args... args) const {
    auto copy = listeners_;
    for (auto& l : copy) l.fn(args...);
  }
  // "GameMnger.pause, code" for the scene dump.
  std::string names() const {
    std::string s;
    for (auto& l : listeners_) s += (s.empty() ? "" : ", ") + l.name;
    return s;
  }

 private:
  struct Entry {
    Listener fn;
    std::string name;
  };
  std::vector<Entry> listeners_;
};

}  // namespace eng
