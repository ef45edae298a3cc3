#pragma once
// The numbers of the endless road, shared by the single- and two-player
// versions. Both are stated against the road sections' pivots: world z for
// the triggers, local z for the leap (the sections' parent is unrotated).
#include <utility>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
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

// Before the first frame: the second section ahead, the road following the
// car tagged "Player" (into jet), and the road's own "Forward" polled on its timer.
inline void beginRoad(eng::Behaviour& road, const eng::Ref<eng::Object>& patch1, const eng::Ref<eng::Object>& patch2,
                      eng::Ref<eng::Object>& next, eng::Ref<eng::Object>& current, eng::Ref<eng::Object>& jet) {
  next = patch2;
  current = patch1;
  jet = road.engine().findWithTag("Player");
  road.invokeRepeating("Forward", kFirstCheck, kCheckPeriod);
}

// On the way out: the section behind leaps ahead once the car nears the one in front.
inline void leapOutbound(const eng::Object& jet, eng::Ref<eng::Object>& next, eng::Ref<eng::Object>& current) {
  if (jet.transform.position().z > next->transform.position().z - kOutboundReach) leap(*current, kLeap, next, current);
}

}  // namespace track
