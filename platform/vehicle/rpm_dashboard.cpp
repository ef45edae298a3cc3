/*
 * Each frame the lookups scan the engine's list of enabled cars afresh, and one shared lambda
 * writes the found car's engine speed into a needle's angles.
 */
#include "platform/vehicle/rpm_dashboard.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/vehicle/vehicle_controller.h"

namespace eng {

void RpmDashboard::describe(Describer& d) {
  d.field("needle", needle);
  d.field("needle2", needle2);
}

VehicleController* RpmDashboard::firstPlayerCar(Engine& engine) {
  for (VehicleController* c : VehicleController::all(engine))
    if (!c->opponentCar && !c->secondPlayer) return c;
  return nullptr;
}

VehicleController* RpmDashboard::secondPlayerCar(Engine& engine) {
  for (VehicleController* c : VehicleController::all(engine))
    if (c->secondPlayer && !c->opponentCar) return c;
  return nullptr;
}

void RpmDashboard::update() {
  float divisor = kRpmPerDegree;
  if (engine().scenes.activeName() == kTwoPlayerScene) divisor *= kTwoPlayerScale;
  auto turn = [divisor](Object* n, VehicleController* car) {
    // With no needle or no matching car the angle stays as it was.
    if (!n || !car) return;
    glm::vec3 e = n->transform.localEulerAngles();
    // At 5,000 rpm this writes -100 degrees, or about -47.2 with the two-player divisor of 106.
    e.z = -car->rpm / divisor;
    n->transform.setLocalEulerAngles(e);
  };
  turn(needle.get(), firstPlayerCar(engine()));
  turn(needle2.get(), secondPlayerCar(engine()));
}

}  // namespace eng
