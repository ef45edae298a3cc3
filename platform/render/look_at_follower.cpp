/*
 * Resolves its target anew each frame and aims at it, leaving the rotation alone when there is
 * none.
 */
#include "platform/render/look_at_follower.h"

#include <algorithm>

#include "platform/core/describe.h"
#include "platform/core/engine.h"

namespace eng {

void LookAtFollower::SetTarget(Transform& t) { target = ObjectRef(&t.object()); }

void LookAtFollower::SetTarget(Object* o) { target = ObjectRef(o); }

void LookAtFollower::describe(Describer& d) {
  d.field("target", target);
  d.field("offset", offset);
  d.field("smoothing", smoothing);
}

void LookAtFollower::afterUpdate() {
  Object* t = target.get();
  if (!t) return;
  const glm::vec3 aim = t->transform.position() + offset;
  if (smoothing <= 0.0f) {
    transform().lookAt(aim);
    return;
  }
  const glm::quat from = transform().rotation();
  transform().lookAt(aim);
  // Smoothing 5 over a 0.02 s frame closes a tenth of the turn; the clamp stops a long frame from
  // swinging past the aim.
  const float k = std::clamp(smoothing * engine().time.deltaTime(), 0.0f, 1.0f);
  transform().setRotation(glm::slerp(from, transform().rotation(), k));
}

}  // namespace eng
