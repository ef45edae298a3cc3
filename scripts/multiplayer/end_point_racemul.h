#pragma once
// The two-player end point: the first car to enter it wins. Its number is
// written to the race manager at once and the result follows 1.5 s later;
// every later entry, of either car, is ignored.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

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

 private:
  void missioncomplete();
};
