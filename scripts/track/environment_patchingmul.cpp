/*
 * Has beginRoad pair the sections and start the timer for Forward, which leaps Current ahead as
 * Jet nears Next.
 */
#include "scripts/track/environment_patchingmul.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "scripts/track/road_leap.h"

void EnvironmentPatchingmul::describe(eng::Describer& d) {
  d.field("Patch1", Patch1);
  d.field("Patch2", Patch2);
  d.field("Next", Next);
  d.field("Current", Current);
  d.field("Jet", Jet);
  d.op("Forward", &EnvironmentPatchingmul::Forward);
}

void EnvironmentPatchingmul::start() {
  track::beginRoad(*this, Patch1, Patch2, Next, Current, Jet);
}

void EnvironmentPatchingmul::Forward() {
  if (!Jet || !Next || !Current) return;
  // With Next at z 516, the leap comes once Jet is past 516 - 605 = -89.
  track::leapOutbound(*Jet, Next, Current);
}
