#pragma once
// A message that hides itself: timer seconds of game time after its object
// is shown, the object is hidden again.
#include "platform/core/behaviour.h"

class SetFalseMe : public eng::Behaviour {
  ENG_BEHAVIOUR(SetFalseMe)

 public:
  float timer = 3.0f;  // seconds of game time from being enabled to hiding

  void describe(eng::Describer& d) override;
  void enabled() override;

  void SetFalse();
};
