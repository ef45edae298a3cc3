/*
 * Slides a marker along the two-player bar by the car's z, measured from the local x saved in
 * start().
 */
#include "scripts/track/positionsingmul.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "scripts/track/progress_bar.h"

void positionsingmul::describe(eng::Describer& d) {
  d.field("Pic", Pic);
  d.field("DistanceCovered", DistanceCovered);
  d.field("StartPos", StartPos);
}

void positionsingmul::start() {
  if (Pic) StartPos = Pic->transform.localPosition().x;
}

void positionsingmul::afterUpdate() {
  if (!Pic) return;
  eng::Transform& marker = Pic->transform;
  // A z of -167 gives 0, 139 gives 0.5 and 445 gives 1.
  DistanceCovered = (transform().position().z + track::progress::kCourseOrigin) / track::progress::kCourseLengthTwoPlayer;
  const glm::vec3 at = marker.localPosition();
  // Once the marker reaches the stop it stays there, even if the car's z falls again.
  if (at.x < track::progress::kForwardStop)
    marker.setLocalPosition({StartPos + DistanceCovered * track::progress::kBarLength, at.y, at.z});
}
