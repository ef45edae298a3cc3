#pragma once
// The legacy clip player: clips by name on one object, play one by name, or
// cross-fade to it (the driver's "gearshifting" and "normal", the intro's
// "Take 001"). Advances with game time, so a frozen game freezes it too.
//
// Each clip has a state: playing or not, its time and its weight. play()
// gives one clip all the weight at once; crossFade() moves the weight to it
// over the fade time while the others fade out and stop. A clip that is
// already playing carries on from where it is; one that had stopped starts
// from its beginning.
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/pose_mixer.h"
#include "platform/core/behaviour.h"

namespace eng {

class Animation : public Behaviour {
  ENG_BEHAVIOUR(Animation)

 public:
  static constexpr float kDefaultFadeTime = 0.3f;  // seconds

  std::string clip;               // the default clip's name
  bool playAutomatically = true;  // plays the default clip when enabled, if nothing plays

  // Under its own name unless another is given; the first clip added becomes
  // the default when none is set. A second clip under a name replaces it.
  void addClip(AnimationClipPtr c, std::string name = {});
  AnimationClipPtr getClip(std::string_view name) const;

  void describe(Describer& d) override;
  void enabled() override;
  void update() override;

  // False (and a line in the log) for a name with no clip.
  bool play();
  bool play(std::string_view name);
  bool crossFade(std::string_view name, float fadeTime = kDefaultFadeTime);
  void stop();
  void stop(std::string_view name);

  bool isPlaying() const;
  bool isPlaying(std::string_view name) const;
  // The clip most recently asked to play while it still plays, else "".
  std::string playing() const;
  float time(std::string_view name) const;    // seconds it has played
  float weight(std::string_view name) const;  // 0..1

 private:
  struct State {
    std::string name;
    AnimationClipPtr clip;
    bool playing = false;
    float time = 0.0f;
    float weight = 0.0f;
    float targetWeight = 0.0f;
    float fadeRate = 0.0f;  // weight per second
  };
  State* find(std::string_view name);
  const State* find(std::string_view name) const;
  State* findOrReport(std::string_view name, const char* what);
  void startState(State& s);
  void sample();

  std::vector<State> states_;
  std::string last_;  // the clip most recently played or faded to
  PoseMixer mixer_;
};

}  // namespace eng
