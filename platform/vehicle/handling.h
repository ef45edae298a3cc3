#pragma once
// Handling presets: how a car answers its steering. The package's global
// preset is VehicleController::handlingPreset; applyHandlingPreset() gives it
// to one car. The game uses two:
//   Fun        stable at speed: steering asks for a gentle yaw rate and the
//              stability assist holds it, so a small correction holds a
//              heading and no car spins on its own;
//   SemiArcade for the handbrake turn: full lock asks for a fast yaw rate,
//              the rear lets go under the handbrake and the car swings round.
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
  float yawResponse;        // s: how fast the assist closes on that rate
  float yawAuthority;       // 0: tyres alone turn the car, 1: the assist does
  float frontGrip, rearGrip;  // multipliers on the car's grip
  float handbrakeSlide;     // friction of a locked rear wheel, share of grip
};

const HandlingParams& handlingParams(HandlingPreset preset);
const char* handlingName(HandlingPreset preset);

}  // namespace eng
