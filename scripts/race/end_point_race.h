#pragma once
// The end point's trigger: remembers whether the opponent got there first
// and, when the player's car arrives, reports a win or a loss to the race
// manager 1.5 s later. A player who arrives first wins even if the opponent
// arrives inside those 1.5 s. Both cars inside in one physics step make a
// photo finish (scripts/race/photo_finish.h): the earlier crossing inside the
// step decides, and a dead heat is the player's, since the opponent was not
// there before.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "scripts/race/photo_finish.h"

class GameMnger;

class EndPointRace : public eng::Behaviour {
  ENG_BEHAVIOUR(EndPointRace)

 public:
  static constexpr float kResultDelay = 1.5f;  // from the player's arrival to the result

 private:
  bool chk = false;  // the opponent's car has reached the end point

 public:
  eng::Ref<GameMnger> GM;  // the level's race manager

  void describe(eng::Describer& d) override;
  void triggerEntered(eng::Collider& other) override;

  // Both cars crossed in at the same instant.
  bool deadHeat() const { return photo_.first() == finish::PhotoFinish::kDeadHeat; }

 private:
  // Its own timed calls.
  void missioncomplete();
  void missionFail();

  static constexpr int kPlayerRacer = 0, kOpponentRacer = 1;
  finish::PhotoFinish photo_;
};
