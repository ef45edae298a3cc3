#include "scripts/race/drifter.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "scripts/race/drifting.h"

void Drifter::describe(eng::Describer& d) { d.op("Drift", &Drifter::Drift); }

void Drifter::Drift() {
  eng::Object* player = engine().findWithTag("Player");
  if (!player) return;
  if (auto* drifting = player->get<Drifting>()) drifting->Drift();
}
