/*
 * Maps a car's world z to a local x on the progress bar. start() uses the object's tag to decide
 * which drift component to watch and saves the marker's x as the zero point. afterUpdate() then
 * moves the marker forward until the drift begins, mirrors it once, and lets the same formula
 * carry it back as z falls.
 */
#include "scripts/track/positionsing.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "scripts/race/drifting.h"
#include "scripts/race/opponent_drifting.h"
#include "scripts/track/progress_bar.h"

void positionsing::describe(eng::Describer& d) {
  d.field("Pic", Pic);
  d.field("DistanceCovered", DistanceCovered);
  d.field("StartPos", StartPos);
  d.field("Player", Player);
  d.field("drf", drf);
  d.field("Opdrf", Opdrf);
  d.field("a", a);
  d.field("b", b);
}

void positionsing::start() {
  if (Pic) StartPos = Pic->transform.localPosition().x;
  if (object().tag == "Player") {
    Player = true;
    drf = object().get<Drifting>();
  } else if (object().tag == "Opponent") {
    Player = false;
    Opdrf = object().get<OpponentDrifting>();
  }
}

void positionsing::afterUpdate() {
  if (!Pic) return;
  eng::Transform& marker = Pic->transform;
  // A z of -167 gives 0, 226 gives 0.5 and 619 gives 1; the fraction itself is not clamped.
  DistanceCovered = (transform().position().z + track::progress::kCourseOrigin) / track::progress::kCourseLengthSingle;
  const float x = StartPos + DistanceCovered * track::progress::kBarLength;
  const glm::vec3 at = marker.localPosition();

  bool drifted = false;
  if (Player) {
    drifted = drf && drf->Drifted;
  } else {
    drifted = Opdrf && Opdrf->Drifted;
  }
  // A reference, so setting mirrored below is remembered in a or b across frames.
  bool& mirrored = Player ? a : b;

  if (!drifted) {
    // Tests where the marker is now, not where it would go; once at the stop it holds until the
    // drift begins.
    if (at.x < track::progress::kForwardStop) marker.setLocalPosition({x, at.y, at.z});
    return;
  }
  if (at.x > track::progress::kBackwardStop) marker.setLocalPosition({x, at.y, at.z});
  if (!mirrored) {
    const glm::vec3 e = marker.localEulerAngles();
    marker.setLocalEulerAngles({e.x, track::progress::kMirroredHeading, e.z});
    mirrored = true;
  }
}
