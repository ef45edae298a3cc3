#pragma once
// Puts the camera rig on the first player's car before the first frame,
// where it stands in the world, so that the rig rides with the cars from the
// start. The leader camera then moves it from car to car; while the two cars
// are exactly level (as they are off the line) it would otherwise be left
// standing at the start. The cars are chosen at run time, so the scene
// cannot build the rig under the right one.
#include <string>

#include "platform/core/behaviour.h"

class RigMount : public eng::Behaviour {
  ENG_BEHAVIOUR(RigMount)

 public:
  std::string carTag = "Player";  // the car to ride on

  void describe(eng::Describer& d) override;
  void start() override;
};
