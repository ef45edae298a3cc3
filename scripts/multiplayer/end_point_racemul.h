#pragma once
// The two-player end point: the first car to cross into it wins. Its number
// is written to the race manager at once and the result follows 1.5 s later.
// Both cars inside in one physics step make a photo finish: the car that
// crossed first inside the step wins, an exact tie is a dead heat. Every
// later entry, of either car, leaves the verdict as it is.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "scripts/race/photo_finish.h"

class GameMngermul;

class EndPointRacemul : public eng::Behaviour {
  ENG_BEHAVIOUR(EndPointRacemul)

 public:
  static constexpr float kResultDelay = 1.5f;  // from the first arrival to the result

 private:
  bool chk = false;  // the winner is decided

 public:
  eng::Ref<GameMngermul> GM;  // the race manager

  void describe(eng::Describer& d) override;
  void triggerEntered(eng::Collider& other) override;

  // When car 1 or 2 crossed into the end point, on the physics steps' clock
  // (Time::fixedTime), -1 until it has.
  float crossedAt(int car) const { return car == 1 || car == 2 ? crossedAt_[car - 1] : -1.0f; }

 private:
  void missioncomplete();

  finish::PhotoFinish photo_;
  float crossedAt_[2] = {-1.0f, -1.0f};
};
