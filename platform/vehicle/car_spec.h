#pragma once
// The parameters of one car: body, engine and gearbox, tyres and air, and the
// booster. The game's roster holds one per car; the figures the
// garage shows are measured from these by the dyno, never typed in.
//
// The car's own axes: origin on the ground midway between the axles, x
// right, y up, z forward.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace eng {

struct CarSpec {
  std::string key = "car";  // the ownership key

  // Body.
  float mass = 1500.0f;                  // kg
  glm::vec3 bodySize{1.9f, 1.25f, 4.5f}; // m: the collider, and the inertia
  float comHeight = 0.5f;                // centre of mass above the ground at rest, m
  float frontWeight = 0.5f;              // share of the weight on the front axle
  float wheelbase = 2.7f;                // m
  float track = 1.62f;                   // m
  float wheelRadius = 0.34f;             // m

  // Engine and gearbox. The torque curve has one shape for every car (so
  // that one shift window on the dial suits them all), scaled by peakTorque
  // and cut at the limiter.
  float peakTorque = 450.0f;  // N m at the crank
  float limiterRpm = 7200.0f;
  std::vector<float> gearRatios{3.10f, 2.25f, 1.70f, 1.34f, 1.09f, 0.90f};
  float finalDrive = 3.7f;
  float shiftTime = 0.35f;      // s without drive while a gear goes in
  // A change of gear pays for its moment. Made inside the engine's power
  // band it is clean and quicker than shiftTime. Made short of the band the
  // engine bogs once the gear is in, and made past it, off the limiter, the
  // rear tyres spin up: either way the drive comes back weak for a while
  // (shiftPenalty(), in seconds of drive lost; the change itself always
  // takes shiftTime, well inside the gauge's half-second remark).
  float powerBandLowRpm = 6100.0f;
  float powerBandHighRpm = 6750.0f;
  float cleanShiftShare = 0.8f;  // of shiftTime, for a change inside the band
  float earlyShiftLoss = 0.8f;  // s of drive lost per 1,000 rpm short of the band (1,000 and more: all of it)
  float lateShiftLoss = 2.0f;   // s of drive lost for a change at the limiter (in proportion past the band)
  float autoShiftRpm = 6450.0f; // the automatic gearbox changes up here
  float frontDrive = 0.0f;      // share of the drive on the front wheels: 0 rear, 0.5 even

  // Tyres and air.
  float grip = 1.15f;              // tyre friction coefficient
  float dragArea = 0.72f;          // drag coefficient x frontal area, m^2
  float downforce = 0.0f;          // N per (m/s)^2 of forward speed
  float rollingResistance = 0.012f;

  // Booster: extra push along the car for a few seconds.
  float boostForce = 4500.0f;  // N
  float boostTime = 3.0f;      // s

  int topGear() const { return static_cast<int>(gearRatios.size()) - 1; }
  // For a change of gear begun at this engine speed: seconds without drive,
  // and seconds of drive lost once the gear is in.
  float gearChangeTime(float rpm) const;
  float shiftPenalty(float rpm) const;
  bool operator==(const CarSpec&) const = default;
};

// The engine's shared torque shape: a share of peakTorque at an engine speed.
// It climbs from idle to a plateau around 5,000 rpm and falls away above
// 6,000, so the best moment to change up lies between 6,300 and 6,600 rpm
// for gear steps of 0.7 to 0.8: inside the single-player shift window.
float torqueShape(float rpm);

namespace engine_speeds {
constexpr float kIdle = 1000.0f;   // rpm
constexpr float kLaunch = 4500.0f; // the clutch slips at this speed when pulling away at full throttle
}  // namespace engine_speeds

}  // namespace eng
