#include "scripts/track/road_cover.h"

#include <algorithm>

#include "platform/core/describe.h"
#include "scripts/track/track_layout.h"

void RoadCover::describe(eng::Describer& d) {
  d.field("lower", lower);
  d.field("upper", upper);
  d.field("lowerSurface", lowerSurface);
}

// After the frame's updates, where the endless road may have leapt.
void RoadCover::afterUpdate() {
  if (!lower || !upper || !lowerSurface) return;
  // The sections lie along world z (their parent is unrotated); each covers
  // its pivot's kSectionFrom to kSectionTo.
  const float a = lower->transform.position().z, b = upper->transform.position().z;
  const float from = std::max(a, b) + track::kSectionFrom, to = std::min(a, b) + track::kSectionTo;
  const float start = lowerSurface->transform().position().z;
  lowerSurface->coveredFrom = from - start;
  lowerSurface->coveredTo = to - start;
}
