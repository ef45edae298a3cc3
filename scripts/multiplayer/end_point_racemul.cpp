#include "scripts/multiplayer/end_point_racemul.h"

#include "platform/core/describe.h"
#include "platform/physics/collider.h"
#include "scripts/multiplayer/game_mngermul.h"
#include "scripts/state/tags.h"

void EndPointRacemul::describe(eng::Describer& d) {
  d.field("chk", chk);
  d.field("GM", GM);
  d.op("missioncomplete", &EndPointRacemul::missioncomplete);
}

void EndPointRacemul::triggerEntered(eng::Collider& other) {
  const std::string& tag = other.object().root().tag;
  int car = 0;
  if (tag == tags::kPlayer) car = 1;
  else if (tag == tags::kPlayer1) car = 2;
  if (car == 0 || chk) return;
  // Two cars in the same physics step: the entry reported first decides.
  invoke("missioncomplete", kResultDelay);
  chk = true;
  if (GM) GM->winner = car;
}

void EndPointRacemul::missioncomplete() {
  if (GM) GM->MissionCompleted();
}
