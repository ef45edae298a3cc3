#include "scripts/car/exhaust_flame.h"

#include <cmath>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/vehicle/vehicle_controller.h"

void ExhaustFlame::describe(eng::Describer& d) { d.field("flame", flame); }

void ExhaustFlame::update() {
  auto* vc = object().get<eng::VehicleController>();
  eng::Object* f = flame.get();
  if (!vc || !f) return;
  const bool on = vc->isBoosting();
  if (f->activeSelf() != on) f->setActive(on);
  if (on) {
    // A flicker: the flames stretch and shrink a little every frame (not
    // from the engine's random generator, which belongs to the camera shake).
    const float s = 1.0f + 0.22f * std::sin(static_cast<float>(engine().time.frameCount()) * 2.7f);
    f->transform.setLocalScale({1.0f, 1.0f, s});
  }
}
