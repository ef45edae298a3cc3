#pragma once
// The car model behind VehicleController: engine, gearbox, suspension, tyres
// and air, acting on one Bullet rigid body. It knows nothing of the engine's
// objects, so the dyno can run it on a bare Bullet world and measure exactly
// what a race would do.
//
// The body's frame is the car's frame moved to the centre of mass
// (centerOfMass()); the caller makes the body with mass(), inertia() and that
// offset.
#include <array>

#include <glm/vec3.hpp>

#include "platform/vehicle/car_spec.h"
#include "platform/vehicle/handling.h"

class btRigidBody;
class btVector3;
class btCollisionWorld;

namespace eng {

class VehicleModel {
 public:
  enum Wheel { kFrontLeft, kFrontRight, kRearLeft, kRearRight, kWheels };

  struct WheelState {
    glm::vec3 center{0.0f};  // wheel centre in the car's axes
    float steerDeg = 0.0f;
    float spinDeg = 0.0f;    // roll angle, for the wheel models
    float load = 0.0f;       // N
    bool grounded = false;
  };

  explicit VehicleModel(CarSpec spec);

  const CarSpec& spec() const { return spec_; }
  float mass() const { return spec_.mass; }
  glm::vec3 centerOfMass() const { return com_; }  // in the car's axes
  glm::vec3 inertia() const;                       // principal moments, kg m^2

  void setHandling(HandlingPreset preset);
  HandlingPreset handling() const { return preset_; }

  // Inputs, clamped at each step.
  float throttle = 0.0f, brake = 0.0f, handbrake = 0.0f, steer = 0.0f;
  bool autoGearbox = false;

  // Gearbox. shiftUp starts a change to the next gear; false (and nothing
  // happens) with the automatic gearbox on, in the top gear or while a
  // change is in progress. setGear puts a gear in at once (the drift does).
  bool shiftUp();
  void setGear(int g);
  int gear() const { return gear_; }
  bool shifting() const { return shiftLeft_ > 0.0f; }
  // The last change of gear against one that takes the car's own shiftTime
  // and costs nothing more: seconds of drive lost (positive: begun outside
  // the power band) or gained (negative: a clean one).
  float lastShiftLoss() const { return shiftLength_ - spec_.shiftTime + shiftPenalty_; }
  bool recovering() const { return recoveryLeft_ > 0.0f; }  // the drive is weak after a poor change
  // Full throttle at this forward speed (m/s): the drive at the wheels in a
  // gear, N, and the gear with the most of it.
  float driveAt(int gear, float forwardSpeed) const;
  int bestGear(float forwardSpeed) const;

  // Booster: false while one is still running.
  bool boost();
  bool boosting() const { return boostLeft_ > 0.0f; }

  float rpm() const { return rpm_; }
  float speedKmh() const { return speedKmh_; }
  float forwardSpeed() const { return forwardSpeed_; }  // m/s along the car, negative backing
  const WheelState& wheel(int i) const { return wheels_[i]; }

  // One physics step: reads the body, applies this step's forces to it. The
  // wheels' rays skip the body itself and see only the layers in rayMask.
  void step(btRigidBody& body, const btCollisionWorld& world, int rayMask, float dt);

 private:
  // What one step reads from the body and hands from one of its parts to
  // the next (the rays' hits, the springs' loads).
  struct Step;

  void beginShift();
  float wheelRpm(int gear) const;  // engine speed the wheels ask for in that gear
  // The step's parts, in the order they run.
  Step readBody(const btRigidBody& body, float dt);
  void stepEngine(float dt);
  void stepSuspension(Step& s, const btRigidBody& body, const btCollisionWorld& world, int rayMask);
  float applyTyres(const Step& s, btRigidBody& body);  // the tyres' turning moment, for the assist
  btVector3 tyreForce(const Step& s, int wheel, float load, const btVector3& heading, const btVector3& side,
                      const btVector3& contactVelocity) const;
  void scrubSlide(const Step& s, btRigidBody& body) const;
  void applyAir(const Step& s, btRigidBody& body) const;
  void applyBoost(const Step& s, btRigidBody& body);
  void assistYaw(const Step& s, btRigidBody& body, float tyreYaw) const;

  CarSpec spec_;
  HandlingPreset preset_ = HandlingPreset::Fun;
  glm::vec3 com_{0.0f};
  float springRate_ = 0.0f, damperRate_ = 0.0f, antiRoll_ = 0.0f;
  float hardpointHeight_ = 0.0f;  // above the centre of mass
  std::array<WheelState, kWheels> wheels_{};
  std::array<float, kWheels> compression_{};

  int gear_ = 0;
  float shiftLeft_ = 0.0f;
  float shiftLength_ = 0.0f;   // of the change in progress (or the last one)
  float shiftPenalty_ = 0.0f;  // drive it loses once the gear is in, s
  float recoveryLeft_ = 0.0f;  // s of weak drive still to come
  float rpmAtShift_ = 0.0f;
  float rpm_ = engine_speeds::kIdle;
  float driveForce_ = 0.0f;  // N at the driven wheels this step
  float boostLeft_ = 0.0f;
  float speedKmh_ = 0.0f;
  float forwardSpeed_ = 0.0f;
};

}  // namespace eng
