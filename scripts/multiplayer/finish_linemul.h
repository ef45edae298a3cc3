#pragma once
// The two-player finish line: the first car of either player to cross it
// switches on the finish camera, which then follows that car to the end.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

class FinishLinemul : public eng::Behaviour {
  ENG_BEHAVIOUR(FinishLinemul)

 public:
  eng::Ref<eng::Object> cam;  // the finish camera, inactive at start; carries a LookAtFollower

 private:
  bool ck = false;  // a car has crossed

 public:
  void describe(eng::Describer& d) override;
  void triggerEntered(eng::Collider& other) override;

  void Awakw() {}  // kept empty: the scene has nothing for it to prepare
};
