/*
 * Extends the two-player road towards +z: a timer compares the car's z with Next, moves Current
 * ahead and swaps the two roles.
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
  Next = Patch2;
  Current = Patch1;
  // Only a starting value: Forward() reads Jet afresh, so a switch of car takes effect at the next
  // check.
  Jet = engine().findWithTag("Player");
  invokeRepeating("Forward", track::kFirstCheck, track::kCheckPeriod);
}

void EnvironmentPatchingmul::Forward() {
  if (!Jet || !Next || !Current) return;
  if (Jet->transform.position().z > Next->transform.position().z - track::kOutboundReach)
    track::leap(*Current, track::kLeap, Next, Current);
}
