#include "scripts/race/drifting.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scripts/race/auto_race.h"
#include "scripts/track/lookat.h"
#include "scripts/track/shake_screen.h"

namespace {

// The camera rig: held beside the car during the turn (world offset from the
// car's position), re-attached on the other side after it (local offset).
const glm::vec3 kRigDuringTurn(6.1f, 1.4f, 0.0f);
const glm::vec3 kRigAfterTurn(-6.1f, 1.4f, 0.0f);

void applyPreset(eng::VehicleController& vc, eng::HandlingPreset preset) {
  eng::VehicleController::handlingPreset = preset;
  vc.applyHandlingPreset();
}

}  // namespace

void Drifting::describe(eng::Describer& desc) {
  desc.field("vc", vc);
  desc.field("d", d);
  desc.field("DriftStart", DriftStart);
  desc.field("cameraParent", cameraParent);
  desc.field("lkt", lkt);
  desc.field("pb", pb);
  desc.field("pf", pf);
  desc.field("Drifted", Drifted);
  desc.field("Drifted2", Drifted2);
  desc.op("Drift", &Drifting::Drift);
  desc.op("starting", &Drifting::starting);
}

void Drifting::created() { vc = object().get<eng::VehicleController>(); }

void Drifting::start() {
  if (vc) applyPreset(*vc, eng::HandlingPreset::Fun);
}

void Drifting::Drift() {
  if (Drifted) return;
  if (cameraParent) cameraParent->setParent(nullptr, true);
  DriftStart = true;
  if (ShakeScreen* shake = cameraParent ? cameraParent->get<ShakeScreen>() : nullptr) shake->drftng = true;
  if (auto* rb = object().get<eng::Rigidbody>()) rb->setConstraint(eng::kFreezeRotationY, false);
  if (vc) {
    vc->steer = kTurnSteer;
    vc->gear = 0;
  }
  AutoRace::st = false;  // halts every car's auto-throttle for the first second
  if (vc) vc->throttle = 0.0f;
  invoke("starting", kSecondPhaseDelay);
  if (vc) applyPreset(*vc, eng::HandlingPreset::SemiArcade);
  Drifted = true;
}

float Drifting::holdSteer(float heading, float steer) {
  // Exactly on a bound leaves the steering as it was.
  if (heading > kHoldAbove) return -kHoldSteer;
  if (heading < kHoldBelow) return kHoldSteer;
  if (heading > kHoldBelow && heading < kHoldAbove) return 0.0f;
  return steer;
}

void Drifting::starting() {
  d = true;
  AutoRace::st = true;
}

void Drifting::afterUpdate() {
  eng::Transform& car = transform();
  const float heading = car.eulerAngles().y;

  if (Drifted2 && vc) vc->steer = holdSteer(heading, vc->steer);

  if (d && heading > kTurnEndsAbove) {
    if (vc) vc->steer = 0.0f;
    // Rotation is free again: the heading hold steers it from now on.
    if (auto* rb = object().get<eng::Rigidbody>()) rb->constraints = eng::kFreezePositionX;
    if (vc) applyPreset(*vc, eng::HandlingPreset::Fun);
    DriftStart = false;
    if (cameraParent) {
      if (auto* shake = cameraParent->get<ShakeScreen>()) shake->drftng = false;
      cameraParent->setParent(&object(), true);
      cameraParent->transform.setLocalPosition(kRigAfterTurn);
    }
    if (lkt) {
      lkt->pForward = pb;
      lkt->pBackward = pf;
    }
    if (vc) {
      vc->throttle = 1.0f;
      vc->brake = 0.0f;
      vc->handbrake = 0.0f;
    }
    d = false;
    Drifted2 = true;
  }

  if (DriftStart) {
    // While detached the rig is a root, so its local position is its world one.
    if (cameraParent) cameraParent->transform.setLocalPosition(car.localPosition() + kRigDuringTurn);
    if (vc) {
      vc->brake = 1.0f;
      vc->handbrake = 1.0f;
    }
  }
}
