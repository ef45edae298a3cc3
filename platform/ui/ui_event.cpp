#include "platform/ui/ui_event.h"

#include "platform/core/behaviour.h"
#include "platform/core/describe.h"
#include "platform/core/log.h"
#include "platform/core/ref.h"

namespace eng {

std::function<void()> boundOperation(Behaviour& b, const std::string& op) {
  if (!findOp(b, op))
    Log::wiringError(std::string("control bound to an unknown operation ") + b.className() + "." + op);
  Ref<Behaviour> target(&b);
  // Looked up at each call: the list of operations is the behaviour's own.
  return [target, op] {
    Behaviour* t = target.get();
    if (!t) return;
    if (auto fn = findOp(*t, op)) fn();
    else Log::wiringError(std::string("control calls an unknown operation ") + t->className() + "." + op);
  };
}

std::string bindingName(const Behaviour& b, const std::string& op) { return std::string(b.className()) + "." + op; }

}  // namespace eng
