/*
 * Sets the camera's field of view from speed, boost and the gap to the rival. afterUpdate takes
 * last frame's kick off the view, eases the rest toward target(), then adds the kick as it stands
 * now. shown_ carries the added amount to the next frame, which subtracts it.
 */
#include "scripts/track/speed_fov.h"

#include <algorithm>

#include <glm/geometric.hpp>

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
  d.field("rival", rival);
  d.field("apartFrom", apartFrom);
  d.field("apartPush", apartPush);
  d.field("apartMax", apartMax);
  d.field("kickTime", kickTime);
  // Read-only: worked out on each read, and the setter refuses by returning false.
  d.field("kick", eng::FieldRef{[this]() -> eng::Value { return kickNow(); }, [](const eng::Value&) { return false; }});
}

float SpeedFov::target(float speedKmh, bool boosting, float apart) const {
  const float share = std::clamp((speedKmh - kFromKmh) / (kFullKmh - kFromKmh), 0.0f, 1.0f);
  // With the defaults, 22 m apart adds (22 - 12) * 0.6 = 6 degrees, and the cap of 12 is reached
  // at 32 m.
  const float wide = std::clamp((apart - apartFrom) * apartPush, 0.0f, apartMax);
  return baseFov + speedPush * share + (boosting ? boostPush : 0.0f) + wide;
}

void SpeedFov::start() {
  if (!rival) rival = engine().findWithTag("Opponent");
}

void SpeedFov::kick(float degrees) {
  // A new kick replaces one still easing off; the two don't add up.
  kickDeg_ = degrees;
  kickLeft_ = kickTime;
}

void SpeedFov::afterUpdate() {
  if (!rc || !camera) return;
  const float dt = engine().time.deltaTime();
  // The smoothing follows the speed alone; the kick rides on top of it.
  const float smooth = camera->fieldOfView - shown_;
  const float t = std::clamp(smoothing * dt, 0.0f, 1.0f);
  float apart = 0.0f;
  if (const eng::Object* other = rival.get())
    apart = glm::distance(other->transform.position(), rc->transform().position());
  const float eased = smooth + (target(rc->speedKmh, rc->isBoosting(), apart) - smooth) * t;
  kickLeft_ = std::max(0.0f, kickLeft_ - dt);
  shown_ = kickNow();
  camera->fieldOfView = eased + shown_;
}
