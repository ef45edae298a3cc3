#pragma once
// The race HUD's pictures, drawn in code once per process.
#include "platform/ui/sprite.h"

namespace hud {

// The rev dial: the needle's local angle is 360 - rpm / 50 (it turns
// clockwise as the revs rise), so 1000 rpm is 20 degrees of the dial. At
// rpm 0 the needle points kNeedleRestDeg (counter-clockwise from the right).
inline constexpr float kNeedleRestDeg = 200.0f;
inline constexpr float kRpmPerDegree = 50.0f;
inline constexpr float kDialMaxRpm = 8000.0f;
inline constexpr float kWindowLowRpm = 6100.0f;   // the single-player shift window
inline constexpr float kWindowHighRpm = 6750.0f;
inline constexpr float kRedlineRpm = 7000.0f;
// The screen angle (degrees, counter-clockwise from the right) of an engine speed.
inline constexpr float dialAngle(float rpm) { return kNeedleRestDeg - rpm / kRpmPerDegree; }

// A dial's scale: where the needle rests, how many rpm a degree is and the
// shift window it marks.
struct DialScale {
  float restDeg;
  float rpmPerDegree;
  float windowLowRpm;
  float windowHighRpm;
  // The screen angle (degrees, counter-clockwise from the right) of an engine speed.
  constexpr float angle(float rpm) const { return restDeg - rpm / rpmPerDegree; }
};
inline constexpr DialScale kSinglePlayerDial{kNeedleRestDeg, kRpmPerDegree, kWindowLowRpm, kWindowHighRpm};
// The two-player scene's needles turn 2.12 times slower and its window lies
// from (360 - 303) to (360 - 295) degrees of that scale; the sweep is a
// narrow fan, so it rests up and to the left and sweeps over the top.
inline constexpr float kTwoPlayerRpmPerDegree = kRpmPerDegree * 2.12f;
inline constexpr DialScale kTwoPlayerDial{128.0f, kTwoPlayerRpmPerDegree, (360.0f - 303.0f) * kTwoPlayerRpmPerDegree,
                                          (360.0f - 295.0f) * kTwoPlayerRpmPerDegree};

// The dial face: ring, ticks every 500 rpm, the shift window in green and
// the red zone.
const eng::SpritePtr& dialFace();
const eng::SpritePtr& dialFace(const DialScale& scale);
// A car seen from above pointing right, for the progress bar's markers.
const eng::SpritePtr& markerArrow();
// A round badge, for the rival's marker (a shape apart from the player's).
const eng::SpritePtr& markerDisc();
// A tongue of flame pointing up, for the booster's effect.
const eng::SpritePtr& flame();
// A soft glow: white in the middle fading out.
const eng::SpritePtr& glow();

}  // namespace hud
