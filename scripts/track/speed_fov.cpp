/*
 * Eases the camera's field of view towards a target built from the car's speed and booster.
 */
#include "scripts/track/speed_fov.h"

#include <algorithm>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/vehicle/vehicle_controller.h"

namespace {
constexpr float kFromKmh = 100.0f, kFullKmh = 300.0f;
}

void SpeedFov::describe(eng::Describer& d) {
  d.field("rc", rc);
  d.field("camera", camera);
  d.field("baseFov", baseFov);
  d.field("speedPush", speedPush);
  d.field("boostPush", boostPush);
}

float SpeedFov::target(float speedKmh, bool boosting) const {
  // At 200 km/h share is 0.5, so the default target is 66 degrees, or 74 while boosting.
  const float share = std::clamp((speedKmh - kFromKmh) / (kFullKmh - kFromKmh), 0.0f, 1.0f);
  return baseFov + speedPush * share + (boosting ? boostPush : 0.0f);
}

void SpeedFov::afterUpdate() {
  if (!rc || !camera) return;
  const float t = std::clamp(smoothing * engine().time.deltaTime(), 0.0f, 1.0f);
  // Closes part of the remaining difference, 6 percent in a 0.02 s frame at the default smoothing.
  camera->fieldOfView += (target(rc->speedKmh, rc->isBoosting()) - camera->fieldOfView) * t;
}
