/*
 * Eases the camera toward a side-on view and keeps it turned to the car. Each afterUpdate decides
 * afresh from heading, position and gap whether the shot runs, and otherwise leaves the camera
 * alone. shotPoint supplies the goal, and active_ keeps the decision.
 */
#include "scripts/track/chase_side_shot.h"

#include <algorithm>
#include <cmath>

#include "platform/core/describe.h"
#include "platform/core/engine.h"

void ChaseSideShot::describe(eng::Describer& d) {
  d.field("car", car);
  d.field("rival", rival);
  d.field("finishZ", finishZ);
  d.field("reach", reach);
  d.field("side", side);
  d.field("height", height);
  d.field("lead", lead);
  d.field("close", close);
  d.field("rate", rate);
  d.field("active", active_);
}

void ChaseSideShot::start() {
  if (!rival) rival = engine().findWithTag("Opponent");
}

glm::vec3 ChaseSideShot::shotPoint(const glm::vec3& carAt, const glm::vec3* rivalAt) const {
  const float middle = rivalAt ? 0.5f * (carAt.z + rivalAt->z) : carAt.z;
  // From afterUpdate the middle is at most close / 2 off the car, 5 m by default, so lead's 6 m
  // limit bites only when close exceeds 12.
  return {carAt.x + side, carAt.y + height, std::clamp(middle, carAt.z - lead, carAt.z + lead)};
}

void ChaseSideShot::afterUpdate() {
  const eng::Object* watched = car.get();
  active_ = false;
  if (!watched) return;
  const eng::Transform& c = watched->transform;
  const float z = c.position().z;
  const bool homeward = c.forward().z < 0.0f;
  if (!homeward || z > finishZ + reach || z < finishZ) return;
  active_ = true;
  const float dt = engine().time.deltaTime();
  glm::vec3 rivalAt{0.0f};
  const eng::Object* other = rival.get();
  if (other) rivalAt = other->transform.position();
  if (other && std::abs(rivalAt.z - z) > close) {
    active_ = false;
    return;
  }
  if (!active_ || dt <= 0.0f) return;
  const glm::vec3 target = shotPoint(c.position(), other ? &rivalAt : nullptr);
  // The clamp prevents overshoot: at rate 2.5, a frame of 0.4 s or longer lands on the target.
  const float t = std::clamp(rate * dt, 0.0f, 1.0f);
  const glm::vec3 at = transform().position();
  transform().setPosition(at + (target - at) * t);
  transform().lookAt(c.position());
}
