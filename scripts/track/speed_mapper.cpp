/*
 * Once per update, turns one car's speed into the blur amount, and leaves the blur alone while
 * either reference is unset.
 */
#include "scripts/track/speed_mapper.h"

#include <algorithm>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/render/motion_blur_effect.h"
#include "platform/vehicle/vehicle_controller.h"

void speedMapper::describe(eng::Describer& d) {
  d.field("rc", rc);
  d.field("mb", mb);
}

void speedMapper::afterUpdate() {
  if (!rc || !mb) return;
  if (rc->speedKmh > kBlurSpeedKmh) {
    // The clamp stops a frame longer than 5 s from overshooting the target.
    const float t = std::clamp(kBlurRate * engine().time.deltaTime(), 0.0f, 1.0f);
    mb->amount += (kBlurTarget - mb->amount) * t;
  } else {
    mb->amount = 0.0f;
  }
}
