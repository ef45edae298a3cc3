/*
 * Converts the compile-time car table into the vehicle's own spec type, once, on the first call of
 * spec.
 */
#include "scripts/state/roster.h"

#include <string>
#include <vector>

#include "platform/vehicle/car_spec.h"

namespace roster {

namespace {

std::vector<eng::CarSpec> build() {
  std::vector<eng::CarSpec> specs;
  for (const Car& car : kCars) {
    const Model& r = car.model;
    eng::CarSpec s;
    s.key = std::string(car.key);
    s.mass = r.mass;
    s.peakTorque = r.peakTorque;
    s.limiterRpm = r.limiterRpm;
    s.gearRatios.assign(r.ratios.begin(), r.ratios.end());
    s.finalDrive = r.finalDrive;
    s.shiftTime = r.shiftTime;
    s.frontDrive = r.frontDrive;
    s.grip = r.grip;
    s.dragArea = r.dragArea;
    s.downforce = r.downforce;
    s.boostForce = r.boostForce;
    specs.push_back(s);
  }
  return specs;
}

}  // namespace

const eng::CarSpec& spec(int index) {
  // Built once and never changed afterwards, so the references handed out stay valid until the
  // program ends.
  static const std::vector<eng::CarSpec> specs = build();
  // racedIndex runs before the cast, so -1 picks car 0 instead of becoming a huge size_t.
  return specs[static_cast<size_t>(racedIndex(index))];
}

}  // namespace roster
