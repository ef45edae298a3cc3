#include "scripts/race/opponent_drifting.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scripts/race/auto_race.h"

void OpponentDrifting::describe(eng::Describer& desc) {
  desc.field("vc", vc);
  desc.field("d", d);
  desc.field("Drifted", Drifted);
  desc.op("Drift", &OpponentDrifting::Drift);
  desc.op("starting", &OpponentDrifting::starting);
}

void OpponentDrifting::created() { vc = object().get<eng::VehicleController>(); }

// No guard of its own: the drift point calls it once per race.
void OpponentDrifting::Drift() {
  if (auto* rb = object().get<eng::Rigidbody>()) rb->setConstraint(eng::kFreezeRotationY, false);
  if (vc) {
    vc->steer = kTurnSteer;
    vc->autoGearbox = false;
    vc->gear = 0;
  }
  AutoRace::st = false;  // halts every car's auto-throttle, the player's too
  if (vc) vc->throttle = 0.0f;
  invoke("starting", kSecondPhaseDelay);
  Drifted = true;
}

void OpponentDrifting::starting() {
  if (vc) vc->autoGearbox = true;
  d = true;
  AutoRace::st = true;
}

void OpponentDrifting::afterUpdate() {
  if (!d) return;
  eng::Transform& car = transform();
  const glm::vec3 e = car.eulerAngles();
  if (e.y <= kStraightenAbove) return;
  car.setEulerAngles({e.x, kFinalHeading, e.z});
  if (vc) vc->steer = 0.0f;
  if (auto* rb = object().get<eng::Rigidbody>()) rb->constraints = eng::kFreezePositionX | eng::kFreezeRotationY;
  d = false;
}
