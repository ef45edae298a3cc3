#pragma once
// The dyno: one car alone on an endless flat road, run by the same model and
// the same Bullet set-up as in a race, headless and with no engine objects.
// It measures a car on the straight (0-100 km/h, 0-400 m, top speed) and
// gives the game's tools a bare car to drive through anything else.
#include <memory>

#include "platform/vehicle/car_spec.h"
#include "platform/vehicle/vehicle_model.h"

class btRigidBody;
class btStaticPlaneShape;
class btCollisionObject;
class btBoxShape;
class btCompoundShape;

namespace eng {

class BulletWorld;

// The single-player shift window on the dial, as engine speeds: the needle
// stands at 360 - rpm / 50 and the window runs from 225 to 238 degrees.
constexpr float kShiftWindowLowRpm = (360.0f - 238.0f) * 50.0f;   // 6,100
constexpr float kShiftWindowHighRpm = (360.0f - 225.0f) * 50.0f;  // 6,750
constexpr float kPerfectShiftRpm = 0.5f * (kShiftWindowLowRpm + kShiftWindowHighRpm);

// How the rig's driver works the pedal: flat out, or the way the game's
// auto-throttle does (cut while a gear goes in, then easing back up at a
// rate of 1.5 per second of 60 Hz frames).
enum class ThrottleStyle { Flat, AutoRace };

// When the driver changes up: at shiftRpm, or once the needle has sat on the
// limiter for limiterHold seconds when shiftRpm is above the limiter.
struct ShiftPlan {
  float shiftRpm = kPerfectShiftRpm;
  float limiterHold = 0.0f;
};

class DynoRig {
 public:
  static constexpr float kStep = 0.02f;  // the engine's fixed step

  explicit DynoRig(const CarSpec& spec);
  ~DynoRig();
  DynoRig(const DynoRig&) = delete;
  DynoRig& operator=(const DynoRig&) = delete;

  VehicleModel& model() { return model_; }
  btRigidBody& body() { return *body_; }

  // The race's locks, as on the start line: x position and y rotation.
  void setLocks(bool xPosition, bool yRotation);

  // One fixed step: the driver's throttle and shift, the model, Bullet.
  ThrottleStyle throttleStyle = ThrottleStyle::Flat;
  bool driverThrottle = true;  // the driver works the throttle (off: leave model().throttle alone)
  ShiftPlan shifts;
  bool driverShifts = true;
  void step();

  float time() const { return time_; }
  glm::vec3 position() const;  // the car's origin on the ground
  glm::vec3 velocity() const;
  float headingDeg() const;    // unwrapped: keeps counting past 360
  float yawRateDeg() const;

 private:
  void driverStep();

  VehicleModel model_;
  std::unique_ptr<BulletWorld> world_;
  std::unique_ptr<btStaticPlaneShape> ground_;
  std::unique_ptr<btCollisionObject> groundObject_;
  std::unique_ptr<btBoxShape> box_;
  std::unique_ptr<btCompoundShape> shape_;
  std::unique_ptr<btRigidBody> body_;
  float time_ = 0.0f;
  float onLimiter_ = 0.0f;
  float heading_ = 0.0f;
  float lastRawHeading_ = 0.0f;
};

// No car takes longer than this to reach its top speed, s.
constexpr float kDynoTimeLimit = 240.0f;

struct DynoFigures {
  float zeroTo100 = -1.0f;   // s; -1 when never reached
  float zeroTo400m = -1.0f;  // s
  float topSpeedKmh = 0.0f;
  float driftTurn = -1.0f;   // s from the drift inputs to a heading past 179 degrees (measured by the game's dyno)
};

// Lets the car settle on its springs with the throttle shut, so every run
// starts from rest on the same footing.
void settle(DynoRig& rig);

// Standing start, flat out, changing up at plan.shiftRpm: 0-100, 0-400 m and
// the top speed.
DynoFigures measureStraight(const CarSpec& spec, const ShiftPlan& plan = {});
// Seconds to cover the distance from a standing start.
float timeToDistance(const CarSpec& spec, float metres, const ShiftPlan& plan, ThrottleStyle style);

}  // namespace eng
