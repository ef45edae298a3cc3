#pragma once
// Handling presets: how a car answers its steering. The package's global
// preset is VehicleController::handlingPreset; applyHandlingPreset() gives it
// to one car. The game uses two:
//   Fun        stable at speed: steering asks for a gentle yaw rate and the
//              stability assist holds it, so a small correction holds a
//              heading and no car spins on its own;
//   SemiArcade for the handbrake turn: full lock asks for a fast yaw rate,
//              the rear lets go under the handbrake and the car swings round,
//              slowly while the slide is fast and quicker as it scrubs the
//              speed off, so it faces back about as it stops.
// The others are offered for completeness: Realistic leaves the yaw entirely
// to the tyres.
namespace eng {

enum class HandlingPreset : int {
  Realistic = 0,
  Balanced = 1,
  SemiArcade = 2,
  Arcade = 3,
  Fun = 4,
};

struct HandlingParams {
  float maxSteerDeg;        // front wheel angle at full steering, standing still
  float steerFadeSpeed;     // m/s at which the wheel angle has halved (0: no fade)
  float yawRateDeg;         // yaw rate that full steering asks for, deg/s
  float yawFadeSpeed;       // m/s at which that rate has halved (0: no fade): a fast slide swings slowly
  float yawResponse;        // s: how fast the assist closes on that rate
  float yawAuthority;       // 0: tyres alone turn the car, 1: the assist does
  float frontGrip, rearGrip;  // multipliers on the car's grip
  float handbrakeSlide;     // friction of a locked rear wheel, share of grip
  float slideScrub;         // 1/s: share of its sideways slide a car sheds per second once its tyres let go
};

const HandlingParams& handlingParams(HandlingPreset preset);
const char* handlingName(HandlingPreset preset);

}  // namespace eng
