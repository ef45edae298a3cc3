#include "scripts/track/homeward_anchor.h"

#include "platform/core/describe.h"

void HomewardAnchor::describe(eng::Describer& d) {
  d.field("car", car);
  d.field("outbound", outbound);
}

// Before the after-update steps, where the chase camera reads its anchors.
void HomewardAnchor::update() {
  const eng::Object* c = car.get();
  if (!c) return;
  const bool homeward = c->transform.forward().z < 0.0f;
  transform().setLocalPosition({outbound.x, outbound.y, homeward ? -outbound.z : outbound.z});
}
