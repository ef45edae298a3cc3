#include "scripts/track/environment_patching.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "scripts/race/drifting.h"
#include "scripts/track/road_leap.h"

void EnvironmentPatching::describe(eng::Describer& d) {
  d.field("Patch1", Patch1);
  d.field("Patch2", Patch2);
  d.field("Next", Next);
  d.field("Current", Current);
  d.field("Jet", Jet);
  d.field("drf", drf);
  d.op("Forward", &EnvironmentPatching::Forward);
}

void EnvironmentPatching::start() {
  track::beginRoad(*this, Patch1, Patch2, Next, Current, Jet);
  if (Jet) drf = Jet->get<Drifting>();
}

void EnvironmentPatching::Forward() {
  if (!Jet || !Next || !Current) return;
  const float carZ = Jet->transform.position().z;
  if (drf && drf->Drifted) {
    // Once the turn has begun the road only grows towards -z, even while the
    // car is still sliding outbound.
    if (carZ < Current->transform.position().z - track::kReturnReach) track::leap(*Next, -track::kLeap, Next, Current);
  } else {
    track::leapOutbound(*Jet, Next, Current);
  }
}
