#pragma once
// A player's name over a car: on a 3D text label inside the car's hierarchy,
// at creation it shows "p1" on the car tagged "Player" and "p2" on the car
// tagged "player1". On anything else the label keeps what the scene gave it.
#include "platform/core/behaviour.h"

class playerNameMappermul : public eng::Behaviour {
  ENG_BEHAVIOUR(playerNameMappermul)

 public:
  void created() override;
};
