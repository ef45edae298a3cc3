#pragma once
// The drift button's target: starts the player's drift.
#include "platform/core/behaviour.h"

class Drifter : public eng::Behaviour {
  ENG_BEHAVIOUR(Drifter)

 public:
  void describe(eng::Describer& d) override;
  void Drift();
};
