#pragma once
// The numbers of the race progress bar, shared by both marker behaviours.
// The two stops lie one bar length apart (-529 + 1041 = 512), so a marker
// that starts at the bar's left end covers it exactly for a fraction of 1.
namespace track::progress {

inline constexpr float kCourseOrigin = 167.0f;          // added to the car's world z
inline constexpr float kCourseLengthSingle = 786.0f;    // world units for a fraction of 1
inline constexpr float kCourseLengthTwoPlayer = 612.0f;
inline constexpr float kBarLength = 1041.0f;            // marker travel (local x) for a fraction of 1
inline constexpr float kForwardStop = 512.0f;           // moves forward only below this local x
inline constexpr float kBackwardStop = -529.0f;         // after the drift, only above this
inline constexpr float kMirroredHeading = 180.0f;       // local y angle of a mirrored marker

}  // namespace track::progress
