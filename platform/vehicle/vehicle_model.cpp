// The car model.
//
// Decision: our own tyre model on one btRigidBody, with four wheels found by
// raycasts, rather than btRaycastVehicle. The game asks two things of a car
// that btRaycastVehicle's friction model cannot promise: a handbrake turn
// that swings every car through 180 degrees within a few seconds while its
// lane is locked, and a heading held to a fraction of a degree by tiny
// steering corrections afterwards. Owning the tyre forces lets us add a yaw
// assist (the handling presets) and cancel the tyres' own turning moment
// where the assist takes over; btRaycastVehicle would have given us the
// suspension for free but its sideways impulses would fight the assist.
//
// The pieces, each step:
//   - engine and gearbox: engine speed follows the driven wheels through the
//     gear and final drive (the clutch slips only when pulling away); torque
//     from the shared curve, cut at the limiter; no drive while a gear
//     change is in progress;
//   - suspension: a spring and damper per wheel along a ray, with an
//     anti-roll bar per axle; the spring force is the tyre's load;
//   - tyres: longitudinal force (drive, brakes with ABS, rolling
//     resistance) and lateral force from the slip angle, both inside the
//     friction circle of load x grip; a handbrake locks the rear wheels,
//     which then slide;
//   - slide scrub: a car sliding sideways past its tyres' grip sheds that
//     sideways speed quickly, so a handbrake turn from race speed ends
//     near the drift point with the car almost stopped, not rolling on
//     backwards at speed;
//   - air: drag and downforce; the booster pushes along the car;
//   - yaw assist: drives the yaw rate toward the one the steering asks for;
//     under SemiArcade that rate is lower while the slide is fast.
#include "platform/vehicle/vehicle_model.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/physics/bullet_world.h"

namespace eng {

namespace {

constexpr float kSuspensionTravel = 0.28f;   // m
constexpr float kRideFrequency = 1.7f;       // Hz
constexpr float kDampingRatio = 0.45f;
constexpr float kAntiRollShare = 0.6f;       // anti-roll bar rate, share of the spring rate
constexpr float kBumpStopRate = 8.0f;        // beyond full travel, times the spring rate
constexpr float kDrivetrainEfficiency = 0.9f;
constexpr float kAirDensity = 1.2f;          // kg/m^3
constexpr float kSlipPeakDeg = 7.0f;         // slip angle of the tyres' most sideways grip
constexpr float kAbsShare = 0.9f;            // brakes use at most this share of the grip
constexpr float kEngineBrake = 0.12f;        // throttle off: share of peak torque against the wheels
constexpr float kLimiterSoftRpm = 80.0f;     // the torque fades over this much below the limiter
constexpr float kRecoveryDrive = 0.3f;      // share of the drive while a poor change is paid for
constexpr float kShiftHold = 0.35f;          // share of a gear change before the clutch pulls the revs down
constexpr float kAssistSpeed = 3.0f;         // m/s at which the yaw assist has its full rate
constexpr float kMaxYawAccel = 30.0f;        // rad/s^2 the assist may ask for
constexpr float kReferenceGrip = 1.15f;      // the presets' yaw rates are for tyres of this grip
constexpr float kRpmPerRadPerSecond = 60.0f / (2.0f * 3.14159265f);

float clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

// A force that stops a motion of speed v carried by mass m within one step,
// and no more: it never reverses the motion (no jitter at standstill).
float stopping(float v, float m, float dt) { return -v * m / dt; }

}  // namespace

VehicleModel::VehicleModel(CarSpec spec) : spec_(std::move(spec)) {
  if (spec_.gearRatios.empty()) spec_.gearRatios = {1.0f};
  spec_.mass = std::max(spec_.mass, 50.0f);
  spec_.wheelRadius = std::max(spec_.wheelRadius, 0.1f);
  spec_.frontWeight = std::clamp(spec_.frontWeight, 0.2f, 0.8f);
  shiftLength_ = spec_.shiftTime;  // no change made yet: nothing lost
  com_ = glm::vec3(0.0f, spec_.comHeight, spec_.wheelbase * (spec_.frontWeight - 0.5f));

  const float omega = 2.0f * 3.14159265f * kRideFrequency;
  const float cornerMass = spec_.mass / 4.0f;
  springRate_ = cornerMass * omega * omega;
  damperRate_ = 2.0f * kDampingRatio * std::sqrt(springRate_ * cornerMass);
  antiRoll_ = kAntiRollShare * springRate_;

  // Ride height: at rest each wheel carries its share, the springs sit at
  // their static compression, and the car's origin is on the ground.
  for (int i = 0; i < kWheels; ++i) {
    const bool front = i < 2;
    const float share = front ? spec_.frontWeight : 1.0f - spec_.frontWeight;
    compression_[i] = (spec_.mass * share * 0.5f * BulletWorld::kGravity) / springRate_;
    const float side = (i % 2 == 0) ? -0.5f : 0.5f;
    wheels_[i].center = glm::vec3(side * spec_.track, spec_.wheelRadius, (front ? 0.5f : -0.5f) * spec_.wheelbase);
    wheels_[i].grounded = true;
  }
  hardpointHeight_ = spec_.wheelRadius + kSuspensionTravel - spec_.comHeight;
}

glm::vec3 VehicleModel::inertia() const {
  const glm::vec3 s = spec_.bodySize;
  const float k = spec_.mass / 12.0f;
  return glm::vec3(k * (s.y * s.y + s.z * s.z), k * (s.x * s.x + s.z * s.z), k * (s.x * s.x + s.y * s.y));
}

void VehicleModel::setHandling(HandlingPreset preset) { preset_ = preset; }

// ---- gearbox -------------------------------------------------------------------

bool VehicleModel::shiftUp() {
  if (autoGearbox || gear_ >= spec_.topGear() || shifting()) return false;
  beginShift();
  return true;
}

void VehicleModel::beginShift() {
  rpmAtShift_ = rpm_;
  gear_ = std::min(gear_ + 1, spec_.topGear());
  shiftLength_ = std::max(spec_.gearChangeTime(rpm_), 1e-3f);
  shiftPenalty_ = spec_.shiftPenalty(rpm_);
  shiftLeft_ = shiftLength_;
  recoveryLeft_ = 0.0f;
  driveForce_ = 0.0f;
}

void VehicleModel::setGear(int g) {
  gear_ = std::clamp(g, 0, spec_.topGear());
  recoveryLeft_ = 0.0f;  // a gear put in at once owes nothing
}

bool VehicleModel::boost() {
  if (boostLeft_ > 0.0f) return false;
  boostLeft_ = spec_.boostTime;
  return true;
}

float VehicleModel::wheelRpm(int g) const {
  return forwardSpeed_ / spec_.wheelRadius * spec_.gearRatios[g] * spec_.finalDrive * kRpmPerRadPerSecond;
}

float VehicleModel::driveAt(int g, float forwardSpeed) const {
  using namespace engine_speeds;
  const float wheels = forwardSpeed / spec_.wheelRadius * spec_.gearRatios[g] * spec_.finalDrive * kRpmPerRadPerSecond;
  const float engine = std::max(wheels, kLaunch);
  float torque = spec_.peakTorque * torqueShape(engine);
  torque *= clamp01((spec_.limiterRpm - engine) / kLimiterSoftRpm);
  return torque * spec_.gearRatios[g] * spec_.finalDrive * kDrivetrainEfficiency / spec_.wheelRadius;
}

int VehicleModel::bestGear(float forwardSpeed) const {
  int best = 0;
  for (int g = 1; g <= spec_.topGear(); ++g)
    if (driveAt(g, forwardSpeed) > driveAt(best, forwardSpeed)) best = g;
  return best;
}

void VehicleModel::stepEngine(float dt) {
  using namespace engine_speeds;
  if (shifting()) {
    // The clutch is out: no drive. The revs hold for a moment, then the
    // clutch brings them down to what the new gear asks, so the needle
    // drops after an upshift.
    shiftLeft_ = std::max(0.0f, shiftLeft_ - dt);
    const float u = 1.0f - shiftLeft_ / shiftLength_;
    const float target = std::clamp(wheelRpm(gear_), kIdle, spec_.limiterRpm);
    rpm_ = u < kShiftHold ? rpmAtShift_ : rpmAtShift_ + (target - rpmAtShift_) * ((u - kShiftHold) / (1 - kShiftHold));
    driveForce_ = 0.0f;
    // A poor change pays once the gear is in: the drive comes back weak for
    // as long as it takes to lose shiftPenalty seconds of it.
    if (shiftLeft_ <= 0.0f) recoveryLeft_ = shiftPenalty_ / (1.0f - kRecoveryDrive);
    return;
  }
  if (autoGearbox && gear_ < spec_.topGear() && rpm_ >= spec_.autoShiftRpm && throttle > 0.1f) {
    beginShift();
    return;
  }
  const float wheels = wheelRpm(gear_);
  const float clutch = kIdle + (kLaunch - kIdle) * throttle;  // pulling away, the clutch slips here
  const float engine = std::max(wheels, clutch);
  rpm_ = std::min(engine, spec_.limiterRpm);

  float torque = spec_.peakTorque * torqueShape(engine) * throttle;
  torque *= clamp01((spec_.limiterRpm - engine) / kLimiterSoftRpm);
  if (wheels > clutch)  // clutch in: the engine holds the car back off the throttle
    torque -= kEngineBrake * spec_.peakTorque * (1.0f - throttle) * std::min(wheels / spec_.limiterRpm, 1.2f);
  driveForce_ = torque * spec_.gearRatios[gear_] * spec_.finalDrive * kDrivetrainEfficiency / spec_.wheelRadius;
  if (recoveryLeft_ > 0.0f) {
    if (driveForce_ > 0.0f) driveForce_ *= kRecoveryDrive;
    recoveryLeft_ = std::max(0.0f, recoveryLeft_ - dt);
  }
}

// ---- the step --------------------------------------------------------------------

struct VehicleModel::Step {
  const HandlingParams* hp = nullptr;
  float dt = 0.0f;
  btTransform pose;
  btVector3 up, fwd, centre, v, w;
  float speed = 0.0f;
  float steerDeg = 0.0f;
  btQuaternion steerTurn;
  float wheelMass = 0.0f;  // each tyre's share, for the no-overshoot limits
  float rayLength = 0.0f;
  std::array<RayHit, kWheels> hits;
  std::array<float, kWheels> spring{};
};

void VehicleModel::step(btRigidBody& body, const btCollisionWorld& world, int rayMask, float dt) {
  Step s = readBody(body, dt);
  stepEngine(dt);
  // Suspension first: the loads decide how much every tyre can grip.
  stepSuspension(s, body, world, rayMask);
  const float tyreYaw = applyTyres(s, body);
  scrubSlide(s, body);
  applyAir(s, body);
  applyBoost(s, body);
  assistYaw(s, body, tyreYaw);
}

VehicleModel::Step VehicleModel::readBody(const btRigidBody& body, float dt) {
  throttle = clamp01(throttle);
  brake = clamp01(brake);
  handbrake = clamp01(handbrake);
  steer = std::clamp(steer, -1.0f, 1.0f);

  Step s;
  s.hp = &handlingParams(preset_);
  s.dt = dt;
  s.pose = body.getCenterOfMassTransform();
  const btMatrix3x3& basis = s.pose.getBasis();
  s.up = basis.getColumn(1);
  s.fwd = basis.getColumn(2);
  s.centre = s.pose.getOrigin();
  s.v = body.getLinearVelocity();
  s.w = body.getAngularVelocity();
  forwardSpeed_ = static_cast<float>(s.v.dot(s.fwd));
  s.speed = static_cast<float>(s.v.length());
  speedKmh_ = s.speed * 3.6f;

  const HandlingParams& hp = *s.hp;
  const float fade = hp.steerFadeSpeed > 0.0f ? 1.0f / (1.0f + s.speed / hp.steerFadeSpeed) : 1.0f;
  s.steerDeg = steer * hp.maxSteerDeg * fade;
  s.steerTurn = btQuaternion(s.up, glm::radians(s.steerDeg));
  s.wheelMass = spec_.mass / static_cast<float>(kWheels);
  s.rayLength = kSuspensionTravel + spec_.wheelRadius;
  return s;
}

void VehicleModel::stepSuspension(Step& s, const btRigidBody& body, const btCollisionWorld& world, int rayMask) {
  const float rayLength = s.rayLength;
  std::array<bool, kWheels> onRoad{};
  std::array<btVector3, kWheels> rayFrom, rayTo;
  for (int i = 0; i < kWheels; ++i) {
    const glm::vec3 local = glm::vec3(wheels_[i].center.x, hardpointHeight_, wheels_[i].center.z - com_.z);
    rayFrom[i] = s.pose * toBt(local);
    rayTo[i] = rayFrom[i] - s.up * rayLength;
  }
  castRays(world, rayFrom.data(), rayTo.data(), kWheels, s.hits.data(), onRoad.data(), &body, rayMask);
  for (int i = 0; i < kWheels; ++i) {
    WheelState& ws = wheels_[i];
    const bool wasGrounded = ws.grounded;
    ws.grounded = onRoad[i];
    const float dist = ws.grounded ? s.hits[i].fraction * rayLength : rayLength;
    const float comp = ws.grounded ? rayLength - dist : 0.0f;
    // A wheel that has just come down has no speed of compression yet.
    const float rate = wasGrounded && ws.grounded ? (comp - compression_[i]) / s.dt : 0.0f;
    compression_[i] = comp;
    float f = springRate_ * comp + damperRate_ * rate;
    if (comp > kSuspensionTravel) f += kBumpStopRate * springRate_ * (comp - kSuspensionTravel);
    s.spring[i] = ws.grounded ? f : 0.0f;
    ws.center.y = hardpointHeight_ + com_.y - (std::min(dist, rayLength) - spec_.wheelRadius);
    ws.steerDeg = i < 2 ? s.steerDeg : 0.0f;
  }
  for (int axle = 0; axle < 2; ++axle) {
    const int l = axle * 2, r = l + 1;
    const float bar = antiRoll_ * (compression_[l] - compression_[r]);
    if (wheels_[l].grounded) s.spring[l] += bar;
    if (wheels_[r].grounded) s.spring[r] -= bar;
  }
}

float VehicleModel::applyTyres(const Step& s, btRigidBody& body) {
  float tyreYaw = 0.0f;
  for (int i = 0; i < kWheels; ++i) {
    WheelState& ws = wheels_[i];
    const bool front = i < 2;
    const float load = std::max(0.0f, s.spring[i]);
    ws.load = load;
    const float rearLock = front ? 0.0f : handbrake;
    const float spin = forwardSpeed_ / spec_.wheelRadius * s.dt * (1.0f - rearLock);
    ws.spinDeg = std::fmod(ws.spinDeg + glm::degrees(spin), 360.0f);
    if (!ws.grounded || load <= 0.0f) continue;

    const RayHit& hit = s.hits[i];
    const btVector3 n = hit.normal.normalized();
    const btVector3 at = hit.point - s.centre;
    body.applyForce(n * load, at);

    btVector3 heading = front ? quatRotate(s.steerTurn, s.fwd) : s.fwd;
    heading = (heading - n * heading.dot(n));
    if (heading.length2() < 1e-8f) continue;
    heading.normalize();
    const btVector3 side = n.cross(heading);
    const btVector3 vc = s.v + s.w.cross(at);
    const btVector3 force = tyreForce(s, i, load, heading, side, vc);
    body.applyForce(force, at);
    // As Bullet turns it into torque: a locked axis carries no force, so
    // none of its moment either.
    tyreYaw += static_cast<float>(at.cross(force * body.getLinearFactor()).y());
  }
  return tyreYaw;
}

// One tyre's force over the road: along the wheel (drive, rolling resistance,
// brakes) and across it (the slip angle), inside the friction circle; a rear
// wheel held by the handbrake slides instead.
btVector3 VehicleModel::tyreForce(const Step& s, int i, float load, const btVector3& heading, const btVector3& side,
                                  const btVector3& vc) const {
  const HandlingParams& hp = *s.hp;
  const float dt = s.dt, wheelMass = s.wheelMass;
  const bool front = i < 2;
  const float rearLock = front ? 0.0f : handbrake;
  const float vl = static_cast<float>(vc.dot(heading));
  const float vs = static_cast<float>(vc.dot(side));

  const float grip = spec_.grip * (front ? hp.frontGrip : hp.rearGrip);
  const float limit = grip * load;

  // Along the wheel: drive, rolling resistance, brakes.
  const float driveShare = front ? spec_.frontDrive * 0.5f : (1.0f - spec_.frontDrive) * 0.5f;
  float fx = driveForce_ * driveShare;
  const float resist = spec_.rollingResistance * load + brake * kAbsShare * limit;
  fx += std::clamp(stopping(vl, wheelMass, dt), -resist, resist);

  // Across: the slip angle's pull, saturating at the grip.
  const float slip = std::atan2(vs, std::max(std::abs(vl), 0.5f));
  float fy = -limit * std::clamp(slip / glm::radians(kSlipPeakDeg), -1.0f, 1.0f);
  const float noOvershoot = std::abs(stopping(vs, wheelMass, dt));
  fy = std::clamp(fy, -noOvershoot, noOvershoot);

  const float total = std::hypot(fx, fy);
  if (total > limit && total > 0.0f) {
    fx *= limit / total;
    fy *= limit / total;
  }
  btVector3 force = heading * fx + side * fy;

  if (rearLock > 0.0f) {
    // A locked wheel slides: friction against its motion over the road,
    // the same whichever way it points.
    const btVector3 slide = heading * vl + side * vs;
    const float slideSpeed = static_cast<float>(slide.length());
    btVector3 locked(0, 0, 0);
    if (slideSpeed > 1e-4f) {
      const float f = std::min(hp.handbrakeSlide * limit, slideSpeed * wheelMass / dt);
      locked = slide * (-f / slideSpeed);
    }
    force = force * (1.0f - rearLock) + locked * rearLock;
  }
  return force;
}

// Slide scrub: a car travelling sideways beyond its tyres' peak slip angle
// sheds that sideways speed fast, the way a car sliding through a handbrake
// turn bleeds its speed. Friction alone (about 1 g) could not stop a car
// from race speed within the turn; the scrub does, and more so the faster it
// slides. Through the centre of mass: a pull at the road this strong would
// roll the car over.
void VehicleModel::scrubSlide(const Step& s, btRigidBody& body) const {
  const HandlingParams& hp = *s.hp;
  if (hp.slideScrub <= 0.0f) return;
  const btVector3 vertical(0, 1, 0);
  btVector3 flatFwd = s.fwd - vertical * s.fwd.y();
  const btVector3 flatV = s.v - vertical * s.v.y();
  int grounded = 0;
  for (const WheelState& ws : wheels_) grounded += ws.grounded ? 1 : 0;
  if (flatFwd.length2() <= 1e-8f || grounded == 0) return;
  flatFwd.normalize();
  const btVector3 across = flatV - flatFwd * flatV.dot(flatFwd);
  const float acrossSpeed = static_cast<float>(across.length());
  // Only the slide beyond the peak: cornering on grip is untouched.
  const float gripped = static_cast<float>(flatV.length()) * std::sin(glm::radians(kSlipPeakDeg));
  const float sliding = acrossSpeed - gripped;
  if (sliding <= 0.0f) return;
  const float onRoad = static_cast<float>(grounded) / static_cast<float>(kWheels);
  const float f = std::min(hp.slideScrub * onRoad, 1.0f / s.dt) * sliding * spec_.mass;
  body.applyCentralForce(across * (-f / acrossSpeed));
}

// Air: drag against the motion, downforce with the square of the speed.
void VehicleModel::applyAir(const Step& s, btRigidBody& body) const {
  btVector3 air = -s.v * (0.5f * kAirDensity * spec_.dragArea * s.speed);
  air -= s.up * (spec_.downforce * forwardSpeed_ * forwardSpeed_);
  body.applyCentralForce(air);
}

// The booster pushes along the car, level with the ground.
void VehicleModel::applyBoost(const Step& s, btRigidBody& body) {
  if (boostLeft_ <= 0.0f) return;
  btVector3 push = s.fwd - btVector3(0, 1, 0) * s.fwd.y();
  if (push.length2() > 1e-8f) body.applyCentralForce(push.normalized() * spec_.boostForce);
  boostLeft_ = std::max(0.0f, boostLeft_ - s.dt);
}

// Yaw assist: close on the yaw rate the steering asks for, taking over the
// share of the turning that its authority gives it from the tyres.
void VehicleModel::assistYaw(const Step& s, btRigidBody& body, float tyreYaw) const {
  const HandlingParams& hp = *s.hp;
  if (hp.yawAuthority <= 0.0f) return;
  float reach = clamp01(s.speed / kAssistSpeed);
  if (preset_ == HandlingPreset::SemiArcade) reach = std::max(reach, throttle * handbrake);  // a power slide
  // Grippier tyres bite harder at full lock: the rate scales with the grip.
  const float bite = std::clamp(spec_.grip / kReferenceGrip, 0.85f, 1.25f);
  // A fast slide swings slowly; the car comes round as the scrub slows it.
  const float swing = hp.yawFadeSpeed > 0.0f ? 1.0f / (1.0f + s.speed / hp.yawFadeSpeed) : 1.0f;
  const float target = steer * glm::radians(hp.yawRateDeg) * bite * reach * swing;
  const float iyy = inertia().y;
  const float yawRate = static_cast<float>(s.w.y());
  float torque = iyy * (target - yawRate) / std::max(hp.yawResponse, s.dt) - tyreYaw;
  torque = std::clamp(torque, -iyy * kMaxYawAccel, iyy * kMaxYawAccel);
  body.applyTorque(btVector3(0, torque * hp.yawAuthority, 0));
}

}  // namespace eng
