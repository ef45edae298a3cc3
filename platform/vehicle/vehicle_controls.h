#pragma once
// The vehicle package's on-screen controls, as press handlers that the
// scene binds to its buttons (op "press"):
//   GearUpButton calls shiftUp() on the cars of its player: with
//     secondPlayer off, every car not marked secondPlayer; with it on,
//     every car so marked. Cars marked opponentCar never answer.
//   BoostButton, while enabled, starts one boost of its player's car per
//     press (extra drive for the car's boost time). The game enables and
//     disables it.
#include "platform/core/behaviour.h"

namespace eng {

class GearUpButton : public Behaviour {
  ENG_BEHAVIOUR(GearUpButton)

 public:
  bool secondPlayer = false;

  void describe(Describer& d) override;
  void press();
};

class BoostButton : public Behaviour {
  ENG_BEHAVIOUR(BoostButton)

 public:
  bool secondPlayer = false;
  int boosts = 0;  // boosts started by presses

  void describe(Describer& d) override;
  void press();
};

}  // namespace eng
