#include "scripts/multiplayer/player_changer.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "scripts/state/tags.h"
#include "scripts/track/environment_patchingmul.h"
#include "scripts/track/lookatmul.h"

void PlayerChanger::describe(eng::Describer& d) {
  d.field("Player1", Player1);
  d.field("Player2", Player2);
  d.field("lt", lt);
  d.field("envLooper", envLooper);
}

void PlayerChanger::start() {
  lt = object().get<lookatmul>();
  Player2 = engine().findWithTag(tags::kPlayer1);
  Player1 = engine().findWithTag(tags::kPlayer);
}

void PlayerChanger::afterUpdate() {
  // The race manager removes both cars with the result.
  if (!Player1 || !Player2) return;
  const float z1 = Player1->transform.position().z;
  const float z2 = Player2->transform.position().z;
  if (z1 == z2) return;
  eng::Object& leader = z1 > z2 ? *Player1 : *Player2;
  eng::Object& follower = z1 > z2 ? *Player2 : *Player1;
  object().setParent(&leader, true);
  if (lt) {
    lt->self = &leader;
    lt->other = &follower;
  }
  if (envLooper) envLooper->Jet = &leader;
}
