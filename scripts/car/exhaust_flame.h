#pragma once
// Shows the car's exhaust flames while the booster pushes.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

class ExhaustFlame : public eng::Behaviour {
  ENG_BEHAVIOUR(ExhaustFlame)

 public:
  eng::ObjectRef flame;

  void describe(eng::Describer& d) override;
  void update() override;
};
