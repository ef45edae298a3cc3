#include "scripts/ui/tiger_rotor_rotation.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"

void TigerRotorRotation::describe(eng::Describer& d) {
  d.field("speed", speed);
  d.field("x", x);
  d.field("y", y);
  d.field("z", z);
}

void TigerRotorRotation::update() {
  const float degrees = engine().time.deltaTime() * static_cast<float>(speed);
  if (z) transform().rotate({0.0f, 0.0f, degrees});
  else if (x) transform().rotate({degrees, 0.0f, 0.0f});
  else transform().rotate({0.0f, degrees, 0.0f});
}
