#pragma once
// A spinning prop: turns its object about one of its own axes at speed
// degrees per second of game time: about z if z is set, else about x if x is
// set, else about y (the y flag itself is never read).
#include "platform/core/behaviour.h"

class TigerRotorRotation : public eng::Behaviour {
  ENG_BEHAVIOUR(TigerRotorRotation)

 public:
  int speed = 0;  // degrees per second of game time; negative spins the other way
  bool x = false;
  bool y = false;
  bool z = false;

  void describe(eng::Describer& d) override;
  void update() override;
};
