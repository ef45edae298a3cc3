#include "scripts/car/car_wheels.h"

#include "platform/core/describe.h"
#include "platform/vehicle/vehicle_controller.h"

void CarWheels::describe(eng::Describer& d) {
  d.field("wheelFL", wheels[0]);
  d.field("wheelFR", wheels[1]);
  d.field("wheelRL", wheels[2]);
  d.field("wheelRR", wheels[3]);
}

void CarWheels::afterUpdate() {
  auto* vc = object().get<eng::VehicleController>();
  if (!vc) return;
  const eng::VehicleModel& m = vc->model();
  for (int i = 0; i < 4; ++i) {
    eng::Object* w = wheels[static_cast<size_t>(i)].get();
    if (!w) continue;
    const eng::VehicleModel::WheelState& s = m.wheel(i);
    // The model's wheel centres follow its own axle geometry; the body's
    // arches are where the look put them, so only the spring travel is taken.
    glm::vec3 at = rest[static_cast<size_t>(i)];
    at.y = s.center.y;
    w->transform.setLocalPosition(at);
    w->transform.setLocalEulerAngles({s.spinDeg, s.steerDeg, 0.0f});
  }
}
