#pragma once
// The drift point, a trigger volume across the road: hands each car its turn
// once. The player's car turns at once in the first two levels; elsewhere
// the drift button shows for 2.5 s. The opponent's car turns at once.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

class DriftingPoint : public eng::Behaviour {
  ENG_BEHAVIOUR(DriftingPoint)

 public:
  static constexpr float kButtonTime = 2.5f;  // the drift button shows this long (game time)

  eng::Ref<eng::Object> DriftButton;  // the drift button
  eng::Ref<eng::Object> GameUI;       // the other race controls, hidden while the button shows

 private:
  bool a = false;  // the player's car has been handled
  bool b = false;  // the opponent's car has been handled

 public:
  void describe(eng::Describer& d) override;
  void triggerEntered(eng::Collider& other) override;

  void dis();
};
