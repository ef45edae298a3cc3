#pragma once
// The two-player chase camera, on the camera rig that the leader camera moves
// to the leading car: the same anchors as lookat, measured from the rig, and
// a camera that turns only part of the way towards the leader each frame.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

class lookatmul : public eng::Behaviour {
  ENG_BEHAVIOUR(lookatmul)

 public:
  eng::Ref<eng::Object> other;      // the follower; the object tagged "player1" when not set
  eng::Ref<eng::Object> camera;     // moved and turned
  eng::Ref<eng::Object> pForward;   // anchor while the rival drops back behind
  eng::Ref<eng::Object> pOriginal;  // anchor while the two are level
  eng::Ref<eng::Object> pBackward;  // anchor while the rival pulls ahead
  eng::Ref<eng::Object> self;       // the leader the camera follows; written by the leader camera

  void describe(eng::Describer& d) override;
  void start() override;
  void afterUpdate() override;

 private:
  float previous = 0.0f;
  float mag = 0.0f;
};
