/*
 * Reduces two car positions to a signed gap, picks a camera anchor from that gap and its trend,
 * and moves the camera a fraction of the way there.
 */
#include "scripts/track/chase_anchor.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace track::chase {

// Sideways offset drops out of the dot product; the result is a distance only while forward has
// unit length.
float gap(const glm::vec3& forward, const glm::vec3& reference, const glm::vec3& rival) {
  return glm::dot(forward, rival - reference);
}

eng::Object* chooseAnchor(float gap, float mag, const eng::Ref<eng::Object>& pForward,
                          const eng::Ref<eng::Object>& pOriginal, const eng::Ref<eng::Object>& pBackward) {
  const bool level = gap > -kLevelBand && gap < kLevelBand;
  if (gap > kLevelBand && mag > 0.0f) return pBackward.get();
  if (level && mag > 0.0f) return pOriginal.get();
  if (gap < -kLevelBand && mag < 0.0f) return pForward.get();
  if (level && mag < 0.0f) return pOriginal.get();
  return nullptr;
}

void glideTowards(eng::Transform& camera, const eng::Transform& anchor, float dt) {
  // A 0.02 s frame gives 0.013; the clamp keeps a very long frame from overshooting the anchor.
  const float t = std::clamp(kPositionSmoothing * dt, 0.0f, 1.0f);
  const glm::vec3 from = camera.position();
  camera.setPosition(from + (anchor.position() - from) * t);
}

}  // namespace track::chase
