#include "scripts/race/end_point_race.h"

#include "platform/core/describe.h"
#include "platform/physics/collider.h"
#include "scripts/race/game_mnger.h"
#include "scripts/state/tags.h"

void EndPointRace::describe(eng::Describer& d) {
  d.field("chk", chk);
  d.field("GM", GM);
  d.op("missioncomplete", &EndPointRace::missioncomplete);
  d.op("missionFail", &EndPointRace::missionFail);
}

void EndPointRace::triggerEntered(eng::Collider& other) {
  const std::string& tag = other.object().root().tag;
  if (tag == tags::kPlayer) {
    // Every entry schedules its own result; nothing is remembered.
    invoke(chk ? "missionFail" : "missioncomplete", kResultDelay);
  } else if (tag == tags::kOpponent) {
    chk = true;
  }
}

void EndPointRace::missioncomplete() {
  if (GM) GM->MissionCompleted();
}

void EndPointRace::missionFail() {
  if (GM) GM->MissionFailed();
}
