#pragma once
// What a judged gear change feels like, beside the gauge: each grade plays
// its own sound (perfect, early, late), and a perfect change kicks: the
// screen flashes and the chase camera's view pushes wide for a moment. It
// watches the gauge's three remarks come up, so it feels exactly what the
// gauge judged, and the gauge itself stays as it is.
#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace eng {
class AudioSource;
class Image;
}  // namespace eng
class SpeedFov;

class ShiftFeel : public eng::Behaviour {
  ENG_BEHAVIOUR(ShiftFeel)

 public:
  eng::ObjectRef Early, Perfect, Late;      // the gauge's remarks, set in the scene
  eng::AudioClipPtr earlyClip, perfectClip, lateClip;
  eng::Ref<eng::AudioSource> source;        // plays the grade's sound
  eng::Ref<eng::Image> flash;               // a full-screen wash, clear between kicks
  eng::Ref<SpeedFov> fov;                   // the chase camera's; found on the main camera when not set
  float volume = 1.0f;                      // the stored sound level
  float flashAlpha = 0.45f;                 // the wash's opacity at the kick
  float flashTime = 0.25f;                  // s it takes to clear
  float kickDeg = 7.0f;                     // degrees the view widens at the kick

  void describe(eng::Describer& d) override;
  void start() override;
  void afterUpdate() override;

  int kicks() const { return kicks_; }

 private:
  void judged(int grade);

  bool shown_[3] = {false, false, false};
  float flashLeft_ = 0.0f;
  int kicks_ = 0;
};
