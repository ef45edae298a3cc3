#pragma once
// The car chooser of a level: every roster car stands inactive in the scene,
// and at creation this activates the one stored under "currentcar", so every
// later lookup of the object tagged "Player" finds the chosen car.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

class carselector : public eng::Behaviour {
  ENG_BEHAVIOUR(carselector)

 public:
  std::vector<eng::Ref<eng::Object>> cars;  // the level's cars in roster order 0..9, all inactive

 private:
  int i = 0;  // index of the activated car

 public:
  void describe(eng::Describer& d) override;
  void created() override;
};
