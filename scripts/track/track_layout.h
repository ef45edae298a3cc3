#pragma once
// Where things stand along a single-player level's road, in metres (z
// forward, x right): the lanes, the road sections the endless road
// leap-frogs, the triggers. The level's builder lays the road out by these,
// and the HUD's progress bar marks the turn and the finish by them.
namespace track {

inline constexpr float kPlayerLaneX = 2.5f;
inline constexpr float kOpponentLaneX = -2.5f;
inline constexpr float kRoadHalfWidth = 6.8f;     // asphalt and kerbs (the verges beyond are only looks)
inline constexpr float kSectionFrom = -1500.0f;  // section coverage, from its pivot
inline constexpr float kSectionTo = 200.0f;
inline constexpr float kFirstPivotZ = 350.0f;
inline constexpr float kSecondPivotZ = kFirstPivotZ + 258.0f;
// The turn comes 190 m out and the end point lies 25 m behind the start line,
// so a race takes 18 to 24 s from the green light (docs/balance.md); the
// finish line and the end point stand clear of the start grid, where the
// cars stand before the green light.
inline constexpr float kDriftPointZ = 190.0f;
inline constexpr float kFinishLineZ = -12.0f;
inline constexpr float kEndPointZ = -25.0f;
// Beyond the furthest that a car turning back reaches, even the fastest car
// with the drift button pressed at its very last moment (z = 393, measured
// by `dragrace --balance`, which checks it), so only a car that never
// turned gets there.
inline constexpr float kSlowMotionZ = 460.0f;
inline constexpr float kStartGantryZ = 9.0f;
inline constexpr float kGantryPostX = 16.0f;      // beyond the camera rig's view (it rides at x ~ 8.6)

}  // namespace track
