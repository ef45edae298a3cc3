/*
 * Passes a behaviour's timed calls, routines and enabled changes on to the engine, which it
 * reaches through its object. The behaviour itself stores only flags, so apart from setEnabled and
 * isActiveAndEnabled, which test object_ first, these methods must not be called before it is
 * attached.
 */
#include "platform/core/behaviour.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace eng {

Transform& Behaviour::transform() const { return object_->transform; }
Engine& Behaviour::engine() const { return object_->engine(); }

void Behaviour::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The flag has already changed when the engine is told; without an object, only the flag
  // changes.
  if (object_) engine().behaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Behaviour::invoke(std::string_view op, float delay) { engine().scheduleCall(*this, op, delay, -1.0f); }
void Behaviour::invokeRepeating(std::string_view op, float delay, float rate) {
  engine().scheduleCall(*this, op, delay, rate);
}
void Behaviour::cancelInvoke(std::string_view op) { engine().cancelCalls(*this, op); }
void Behaviour::cancelInvoke() { engine().cancelCalls(*this, ""); }
bool Behaviour::isInvoking(std::string_view op) const { return engine().hasCall(*this, op); }

void Behaviour::startRoutine(Routine routine, std::string name) {
  engine().startRoutine(*this, std::move(routine), std::move(name));
}
void Behaviour::stopRoutine(std::string_view name) { engine().stopRoutines(this, nullptr, name); }
void Behaviour::stopAllRoutines() { engine().stopRoutines(this, nullptr, ""); }

}  // namespace eng
