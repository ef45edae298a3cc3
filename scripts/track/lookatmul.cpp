/*
 * Measures the gap from the rig to other along the leader's forward direction, lets the gap and
 * its change pick an anchor, and glides the camera there. The turn comes after the glide because
 * it is worked out from the camera's new position.
 */
#include "scripts/track/lookatmul.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "scripts/track/chase_anchor.h"

namespace {

// Spherical interpolation factor per second of frame time for the turn.
constexpr float kTurnSmoothing = 0.125f;

// The rotation whose forward (+z) points along f, up kept near world up; the
// same frame Transform::lookAt builds.
glm::quat lookRotation(glm::vec3 f) {
  const glm::vec3 worldUp(0, 1, 0);
  f = glm::normalize(f);
  // Looking almost straight up or down, worldUp is nearly parallel to f and their cross product
  // has almost no length to normalize, so z stands in as up.
  const glm::vec3 up = std::fabs(glm::dot(f, worldUp)) > 0.9999f ? glm::vec3(0, 0, 1) : worldUp;
  const glm::vec3 r = glm::normalize(glm::cross(up, f));
  return glm::quat_cast(glm::mat3(r, glm::cross(f, r), f));
}

}  // namespace

void lookatmul::describe(eng::Describer& d) {
  d.field("other", other);
  d.field("camera", camera);
  d.field("pForward", pForward);
  d.field("pOriginal", pOriginal);
  d.field("pBackward", pBackward);
  d.field("self", self);
  d.field("previous", previous);
  d.field("mag", mag);
}

void lookatmul::start() {
  if (!other) other = engine().findWithTag("player1");
  // Replaces any self already set, whereas other is looked up only when empty.
  self = engine().findWithTag("Player");
}

void lookatmul::afterUpdate() {
  if (!other || !self || !camera) return;
  const eng::Transform& leader = self->transform;
  const float gap = track::chase::gap(leader.forward(), transform().position(), other->transform.position());
  mag = gap - previous;
  previous = gap;
  eng::Transform& cam = camera->transform;
  if (eng::Object* anchor = track::chase::chooseAnchor(gap, mag, pForward, pOriginal, pBackward))
    track::chase::glideTowards(cam, anchor->transform, engine().time.deltaTime());

  const glm::vec3 toLeader = leader.position() - cam.position();
  // lookRotation normalizes this vector, which fails at zero length; within a millionth of a unit
  // the camera keeps its rotation.
  if (glm::dot(toLeader, toLeader) < 1e-12f) return;
  // A 0.02 s frame gives 0.0025, so the camera's aim trails the leader.
  const float t = std::fmin(std::fmax(kTurnSmoothing * engine().time.deltaTime(), 0.0f), 1.0f);
  cam.setRotation(glm::slerp(cam.rotation(), lookRotation(toLeader), t));
}
