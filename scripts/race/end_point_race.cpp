#include "scripts/race/end_point_race.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "scripts/race/game_mnger.h"
#include "scripts/state/tags.h"

void EndPointRace::describe(eng::Describer& d) {
  d.field("chk", chk);
  d.field("GM", GM);
  d.field("deadHeat", eng::FieldRef{[this] { return eng::Value{deadHeat()}; }, {}});
  d.op("missioncomplete", &EndPointRace::missioncomplete);
  d.op("missionFail", &EndPointRace::missionFail);
}

void EndPointRace::triggerEntered(eng::Collider& other) {
  const std::string& tag = other.object().root().tag;
  const bool player = tag == tags::kPlayer;
  if (!player && tag != tags::kOpponent) return;
  const eng::PhysicsWorld* world = eng::PhysicsWorld::find(engine());
  photo_.enter(player ? kPlayerRacer : kOpponentRacer, finish::enteredAgo(other, object().get<eng::Collider>()),
               world ? world->steps() : 0);
  const bool opponentFirst = photo_.first() == kOpponentRacer;
  if (player) {
    // Every entry schedules its own result: in the step that decided the
    // race the photo's verdict, after it whether the opponent is home.
    const bool lost = photo_.inDecidingStep(kPlayerRacer) ? opponentFirst : chk;
    invoke(lost ? "missionFail" : "missioncomplete", kResultDelay);
    return;
  }
  chk = true;
  // The opponent entered after the player in the same step, but had crossed
  // in first: the win the player's entry scheduled is a loss. The delay is the
  // same, since game time stands still inside a step.
  if (opponentFirst && photo_.inDecidingStep(kPlayerRacer)) {
    cancelInvoke("missioncomplete");
    invoke("missionFail", kResultDelay);
  }
}

void EndPointRace::missioncomplete() {
  if (GM) GM->MissionCompleted();
}

void EndPointRace::missionFail() {
  if (GM) GM->MissionFailed();
}
