#pragma once
// The single-player chase camera, on the player's car: slides the camera
// between three anchors by how the duel develops and keeps it looking at the
// car. The race manager enables it when the countdown ends; the drift swaps
// pForward and pBackward once the car races back.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

class lookat : public eng::Behaviour {
  ENG_BEHAVIOUR(lookat)

 public:
  eng::Ref<eng::Object> other;      // the rival car; the object tagged "Opponent" when not set
  eng::Ref<eng::Object> camera;     // moved and turned
  eng::Ref<eng::Object> pForward;   // anchor while the rival drops back behind
  eng::Ref<eng::Object> pOriginal;  // anchor while the two are level
  eng::Ref<eng::Object> pBackward;  // anchor while the rival pulls ahead

  void describe(eng::Describer& d) override;
  void start() override;
  void afterUpdate() override;

 private:
  float previous = 0.0f;  // the gap of the previous frame
  float mag = 0.0f;       // this frame's gap minus the previous one
};
