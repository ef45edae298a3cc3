#pragma once
// The finish line's trigger: when the player's car crosses it, switches to
// the finish camera looking at the car and hides the car's "GameObject" child.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

class FinishLine : public eng::Behaviour {
  ENG_BEHAVIOUR(FinishLine)

 public:
  eng::Ref<eng::Object> cam;  // the finish camera, inactive at start; carries a LookAtFollower

  void describe(eng::Describer& d) override;
  void triggerEntered(eng::Collider& other) override;

  void Awakw() {}  // kept empty: the scene has nothing for it to prepare
};
