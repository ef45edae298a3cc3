/*
 * Passes a button press on to the cars of that button's player, looked up afresh among the
 * engine's enabled controllers at each press, so no car pointer is kept between presses.
 */
#include "platform/vehicle/vehicle_controls.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/vehicle/vehicle_controller.h"

namespace eng {

namespace {

bool answers(const VehicleController& car, bool secondPlayer) {
  return !car.opponentCar && car.secondPlayer == secondPlayer;
}

}  // namespace

void GearUpButton::describe(Describer& d) {
  d.field("secondPlayer", secondPlayer);
  d.op("press", &GearUpButton::press);
}

void GearUpButton::press() {
  for (VehicleController* car : VehicleController::all(engine()))
    if (answers(*car, secondPlayer)) car->shiftUp();
}

void BoostButton::describe(Describer& d) {
  d.field("secondPlayer", secondPlayer);
  d.field("boosts", boosts);
  d.op("press", &BoostButton::press);
}

// A press while the booster is still running leaves the count alone, because boost() then returns
// false.
void BoostButton::press() {
  if (!isActiveAndEnabled()) return;
  for (VehicleController* car : VehicleController::all(engine()))
    if (answers(*car, secondPlayer) && car->boost()) ++boosts;
}

}  // namespace eng
