#pragma once
// A state machine of clips: named states, each playing one clip, and
// cross-fades between them. The intro skip cross-fades the driver's animator
// to "startend" with a transition of 0.001 of the current state's length.
//
// A state whose clip loops plays round; any other holds its last pose when
// it ends, then moves to its `next` state if it has one. A disabled animator
// leaves the transforms where they are; enabled again, it carries on from the
// same state and time. Advances with game time.
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/pose_mixer.h"
#include "platform/core/behaviour.h"

namespace eng {

class Animator : public Behaviour {
  ENG_BEHAVIOUR(Animator)

 public:
  std::string defaultState;  // entered on the first enable; the first state added if empty
  float speed = 1.0f;        // multiplies game time

  // A state of that name is replaced. `next`: the state to go to when this
  // state's clip has ended (not for a looping clip).
  void addState(std::string name, AnimationClipPtr clip, std::string next = {});
  bool hasState(std::string_view name) const;

  void describe(Describer& d) override;
  void enabled() override;
  void update() override;

  // Jumps to a state, at a fraction of its length. False (and a line in the
  // log) for an unknown state.
  bool play(std::string_view state, float normalizedTime = 0.0f);
  // Blends from the current state into this one, which starts from its
  // beginning, over normalizedTransition x the current state's length. The
  // state that is current already (or being blended in) just carries on.
  bool crossFade(std::string_view state, float normalizedTransition);

  const std::string& currentState() const;  // "" before the first state
  bool isInTransition() const { return from_ >= 0; }
  float normalizedTime() const;  // of the current state: 0 at its start, 1 at its end

 private:
  struct State {
    std::string name;
    AnimationClipPtr clip;
    std::string next;
  };
  int indexOf(std::string_view name) const;
  int indexOrReport(std::string_view name, const char* what) const;
  float lengthOf(int state) const;
  void enterDefault();
  void enter(int state, float time);
  void sample();

  std::vector<State> states_;
  int current_ = -1;
  float time_ = 0.0f;  // seconds since the current state was entered
  int from_ = -1;  // the state being blended out, during a transition
  float fromTime_ = 0.0f;
  float transition_ = 0.0f;          // seconds
  float transitionElapsed_ = 0.0f;
  PoseMixer mixer_;
};

}  // namespace eng
