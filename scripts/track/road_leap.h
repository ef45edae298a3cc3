#pragma once
// The numbers of the endless road, shared by the single- and two-player
// versions. Both are stated against the road sections' pivots: world z for
// the triggers, local z for the leap (the sections' parent is unrotated).
namespace road {

inline constexpr float kFirstCheck = 3.0f;     // s after the first frame
inline constexpr float kCheckPeriod = 0.2f;    // s between checks
inline constexpr float kLeap = 516.0f;         // a section moves this far along its local z
inline constexpr float kOutboundReach = 605.0f;  // leap when the car is closer than this to Next
inline constexpr float kReturnReach = 570.0f;    // leap back when the car is this far past Current

}  // namespace road
