#pragma once
// The numbers of the endless road, shared by the single- and two-player
// versions. Both are stated against the road sections' pivots: world z for
// the triggers, local z for the leap (the sections' parent is unrotated).
#include <utility>

#include "platform/core/object.h"

namespace track {

inline constexpr float kFirstCheck = 3.0f;     // s after the first frame
inline constexpr float kCheckPeriod = 0.2f;    // s between checks
inline constexpr float kLeap = 516.0f;         // a section moves this far along its local z
inline constexpr float kOutboundReach = 605.0f;  // leap when the car is closer than this to Next
inline constexpr float kReturnReach = 570.0f;    // leap back when the car is this far past Current

// Moves one section by dz along its local z and swaps the pair's roles.
inline void leap(eng::Object& section, float dz, eng::Ref<eng::Object>& next, eng::Ref<eng::Object>& current) {
  eng::Transform& t = section.transform;
  t.setLocalPosition(t.localPosition() + glm::vec3(0.0f, 0.0f, dz));
  std::swap(next, current);
}

}  // namespace track
