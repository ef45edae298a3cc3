#pragma once
// The leader camera: on the camera rig beside lookatmul. Every frame, after
// the cars have moved, the car further along z leads: the rig rides on it
// (re-attached where it stands in the world, so it never jumps), the chase
// camera follows it and measures against the other, and the road is kept
// ahead of it. Cars exactly level change nothing.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

class lookatmul;
class EnvironmentPatchingmul;

class PlayerChanger : public eng::Behaviour {
  ENG_BEHAVIOUR(PlayerChanger)

 public:
  eng::Ref<eng::Object> Player1;               // the car tagged "Player", found before the first frame
  eng::Ref<eng::Object> Player2;               // the car tagged "player1", found before the first frame
  eng::Ref<lookatmul> lt;                      // the chase camera on this rig
  eng::Ref<EnvironmentPatchingmul> envLooper;  // the two-player road, set in the scene

  void describe(eng::Describer& d) override;
  void start() override;
  void afterUpdate() override;
};
