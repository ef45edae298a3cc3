#pragma once
// What the two chase cameras share: the gap between the cars, the choice of
// anchor by gap and trend, and the glide towards the chosen anchor.
#include <glm/vec3.hpp>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace track::chase {

// Gaps strictly inside this band count as level.
inline constexpr float kLevelBand = 4.0f;
// Interpolation factor per second of frame time towards the chosen anchor.
inline constexpr float kPositionSmoothing = 0.65f;

// How far the rival is ahead along the followed car's forward direction.
float gap(const glm::vec3& forward, const glm::vec3& reference, const glm::vec3& rival);

// The anchor for this gap and trend, or null when the camera should stay:
// rival ahead and pulling away -> pBackward; level -> pOriginal; rival behind
// and dropping back -> pForward; anything else (zero trend, exactly on the
// band's edge, a gap that is closing) -> none.
eng::Object* chooseAnchor(float gap, float mag, const eng::Ref<eng::Object>& pForward,
                          const eng::Ref<eng::Object>& pOriginal, const eng::Ref<eng::Object>& pBackward);

// Moves the camera part of the way to the anchor (factor 0.65 x frame time).
void glideTowards(eng::Transform& camera, const eng::Transform& anchor, float dt);

}  // namespace track::chase
