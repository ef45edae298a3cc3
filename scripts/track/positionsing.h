#pragma once
// A car's marker on the race progress bar (single player): slides with the
// car's z along the road, and once the car's drift has begun it is mirrored
// and runs back along the bar.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

class Drifting;
class OpponentDrifting;

class positionsing : public eng::Behaviour {
  ENG_BEHAVIOUR(positionsing)

 public:
  eng::Ref<eng::Object> Pic;  // the marker image on the bar

 private:
  float DistanceCovered = 0.0f;  // fraction of the course covered
  float StartPos = 0.0f;         // the marker's local x at the start
  bool Player = false;           // this is the player's car, not the opponent's

 public:
  eng::Ref<Drifting> drf;            // the player's drift, on this car
  eng::Ref<OpponentDrifting> Opdrf;  // the opponent's drift, on this car

 private:
  bool a = false;  // the player's marker has been mirrored
  bool b = false;  // the opponent's marker has been mirrored

 public:
  void describe(eng::Describer& d) override;
  void start() override;
  void afterUpdate() override;
};
