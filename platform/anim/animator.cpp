/*
 * Runs one current state and, during a cross-fade, a second one being blended out, both held as
 * indices into the state list. enter() switches at once and drops any transition; crossFade()
 * moves the current state to the outgoing side and starts the new one at zero. update() advances
 * the clocks, ends a finished transition, follows `next` when a clip has run out, and lets
 * sample() mix the one or two poses.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace eng {

namespace {
// currentState() returns a reference, so the empty name needs storage that outlives the call.
const std::string kNoState;
}

void Animator::addState(std::string name, AnimationClipPtr clip, std::string next) {
  int i = indexOf(name);
  if (i >= 0) {
    // Replaced in place: the index stays the same, so current_ and from_ still point at the right
    // state.
    states_[i] = State{std::move(name), std::move(clip), std::move(next)};
    return;
  }
  states_.push_back(State{std::move(name), std::move(clip), std::move(next)});
  if (isActiveAndEnabled()) enterDefault();  // states added to a live animator
}

bool Animator::hasState(std::string_view name) const { return indexOf(name) >= 0; }

void Animator::describe(Describer& d) {
  d.field("defaultState", defaultState);
  d.field("speed", speed);
  d.field("state", FieldRef{[this]() -> Value { return currentState(); }, {}});
  d.field("isInTransition", FieldRef{[this]() -> Value { return isInTransition(); }, {}});
}

void Animator::enabled() { enterDefault(); }

void Animator::enterDefault() {
  // A state already entered is left alone, so enabling again or adding more states does not
  // restart it.
  if (current_ >= 0 || states_.empty()) return;
  int first = defaultState.empty() ? 0 : indexOrReport(defaultState, "defaultState");
  if (first >= 0) enter(first, 0.0f);
}

int Animator::indexOf(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int Animator::indexOrReport(std::string_view name, const char* what) const {
  int i = indexOf(name);
  if (i < 0)
    Log::warning(std::string("Animator.") + what + ": '" + object().name + "' has no state named '" +
                 std::string(name) + "'");
  return i;
}

float Animator::lengthOf(int state) const {
  const auto& clip = states_[state].clip;
  return clip ? clip->length() : 0.0f;
}

void Animator::enter(int state, float time) {
  current_ = state;
  time_ = time;
  from_ = -1;
  sample();
}

bool Animator::play(std::string_view state, float normalizedTime) {
  int i = indexOrReport(state, "play");
  if (i < 0) return false;
  enter(i, std::clamp(normalizedTime, 0.0f, 1.0f) * lengthOf(i));
  return true;
}

bool Animator::crossFade(std::string_view state, float normalizedTransition) {
  int i = indexOrReport(state, "crossFade");
  if (i < 0) return false;
  if (i == current_) return true;  // already there or on the way: it carries on
  // Half of a 10 s state gives a 5 s blend. With no current state, a clip of zero length or a
  // non-finite share it comes to zero, and the switch is immediate.
  float seconds = current_ >= 0 && std::isfinite(normalizedTransition)
                      ? std::max(normalizedTransition, 0.0f) * lengthOf(current_)
                      : 0.0f;
  if (seconds <= 0.0f) {
    enter(i, 0.0f);
    return true;
  }
  // Copy the current state out before it is overwritten. A state still blending out from an
  // earlier cross-fade is dropped here, since there is room for one.
  from_ = current_;
  fromTime_ = time_;
  current_ = i;
  time_ = 0.0f;
  transition_ = seconds;
  transitionElapsed_ = 0.0f;
  return true;
}

const std::string& Animator::currentState() const { return current_ >= 0 ? states_[current_].name : kNoState; }

float Animator::normalizedTime() const {
  if (current_ < 0) return 0.0f;
  float len = lengthOf(current_);
  return len > 0.0f ? time_ / len : 0.0f;
}

void Animator::update() {
  if (current_ < 0) return;
  float dt = engine().time.deltaTime() * std::max(speed, 0.0f);
  time_ += dt;
  if (from_ >= 0) {
    fromTime_ += dt;
    transitionElapsed_ += dt;
    // Cleared before the test below, so a state that ended during the blend can move on in the
    // same frame.
    if (transitionElapsed_ >= transition_) from_ = -1;
  }
  const State& s = states_[current_];
  bool loops = s.clip && s.clip->wrapMode == WrapMode::Loop;
  if (!loops && !s.next.empty() && time_ >= lengthOf(current_) && from_ < 0) {
    int next = indexOrReport(s.next, "next");
    if (next >= 0) {
      enter(next, 0.0f);
      return;
    }
  }
  sample();
}

// Clips that do not loop hold their last pose in a state: clamp them here
// rather than asking the clip, whose own wrap mode may say "once".
void Animator::sample() {
  auto clipTime = [](const AnimationClip& c, float t) {
    return c.wrapMode == WrapMode::Loop ? c.wrap(t) : std::clamp(t, 0.0f, c.length());
  };
  // crossFade() sets from_ only with a transition above zero, so this does not divide by zero.
  float blend = from_ >= 0 ? std::clamp(transitionElapsed_ / transition_, 0.0f, 1.0f) : 1.0f;
  if (from_ >= 0 && states_[from_].clip)
    mixer_.add(object(), *states_[from_].clip, clipTime(*states_[from_].clip, fromTime_), 1.0f - blend);
  if (states_[current_].clip)
    mixer_.add(object(), *states_[current_].clip, clipTime(*states_[current_].clip, time_), blend);
  mixer_.apply();
}

}  // namespace eng
