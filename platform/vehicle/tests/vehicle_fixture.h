#pragma once
// Helpers for the vehicle tests: a straight road, cars built the way the
// race scenes build them, and a driver that works a car each fixed step
// (before the physics step, as the dyno's driver does).
#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/testing.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/dyno_rig.h"
#include "platform/vehicle/vehicle_controller.h"

namespace eng::testing {

// Runs its function every fixed step.
class StepDriver : public Behaviour {
  ENG_BEHAVIOUR(StepDriver)

 public:
  std::function<void()> each;
  void fixedStep() override {
    if (each) each();
  }
};

class VehicleTest : public EngineTest {
 protected:
  // Road from z = -2000 to z = 4000, 40 m wide, top at y = 0.
  void road() {
    engine().instantiate(
        [](Object& o) {
          o.name = "Road";
          o.add<BoxCollider>().size = glm::vec3(40.0f, 1.0f, 6000.0f);
        },
        glm::vec3(0.0f, -0.5f, 1000.0f), glm::quat(1, 0, 0, 0));
  }
  // A car on its lane with the start-line locks, settled on its springs.
  VehicleController& car(const CarSpec& spec, float x = 2.5f, const std::function<void(VehicleController&)>& marks = {}) {
    Object& o = engine().instantiate(
        [&](Object& root) {
          root.name = "Car";
          root.tag = "Player";
          VehicleController& vc = addVehicle(root, spec);
          root.get<Rigidbody>()->constraints = kFreezePositionX | kFreezeRotationY;
          if (marks) marks(vc);
        },
        glm::vec3(x, 0.0f, 0.0f), glm::quat(1, 0, 0, 0));
    return *o.get<VehicleController>();
  }
  void steps(int n) { frames(n, Time::kFixedStep); }
  // Steps until pred holds, at most maxSeconds; false if it never did.
  bool stepUntil(const std::function<bool()>& pred, float maxSeconds) {
    for (float t = 0.0f; t < maxSeconds; t += Time::kFixedStep) {
      if (pred()) return true;
      steps(1);
    }
    return pred();
  }
  static float heading(const VehicleController& vc) { return vc.transform().eulerAngles().y; }
};

// A mid-field car for the tests that need one of them.
inline CarSpec testCar() {
  CarSpec s;
  s.key = "test";
  s.mass = 1550.0f;
  s.peakTorque = 600.0f;
  s.grip = 1.15f;
  s.shiftTime = 0.4f;
  return s;
}

}  // namespace eng::testing
