#include "scripts/race/photo_finish.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace finish {

float enteredAgo(const eng::Collider& car, const eng::Collider* volume) {
  const eng::Rigidbody* body = car.attachedRigidbody();
  if (!volume || !body) return 0.0f;
  const glm::vec3 v = body->velocity();
  glm::vec3 carMin, carMax, inMin, inMax;
  if (!car.worldBounds(carMin, carMax) || !volume->worldBounds(inMin, inMax)) return 0.0f;
  // Run the car's box back along its path until it clears the volume: the
  // first axis to come apart says how long it has been inside.
  float ago = std::numeric_limits<float>::infinity();
  for (int a = 0; a < 3; ++a) {
    if (v[a] > 0.0f) ago = std::min(ago, (carMax[a] - inMin[a]) / v[a]);
    else if (v[a] < 0.0f) ago = std::min(ago, (inMax[a] - carMin[a]) / -v[a]);
  }
  // No speed at all, or a box that does not reach in (it touched within the
  // collision margin): it came in at the end of the step.
  if (!std::isfinite(ago)) return 0.0f;
  return std::max(ago, 0.0f);
}

void PhotoFinish::enter(int who, float ago, long step) {
  if (who < 0 || who > 1) return;
  if (step_ < 0) step_ = step;
  if (step != step_) return;
  // A racer with several colliders crossed when its first one did.
  ago_[who] = std::max(ago_[who], ago);
}

int PhotoFinish::first() const {
  if (step_ < 0) return -2;
  if (ago_[0] == ago_[1]) return kDeadHeat;
  return ago_[0] > ago_[1] ? 0 : 1;
}

}  // namespace finish
