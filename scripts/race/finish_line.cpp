#include "scripts/race/finish_line.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/look_at_follower.h"
#include "scripts/state/tags.h"

void FinishLine::describe(eng::Describer& d) {
  d.field("cam", cam);
  d.op("Awakw", &FinishLine::Awakw);
}

void FinishLine::triggerEntered(eng::Collider& other) {
  eng::Object& root = other.object().root();
  if (root.tag != tags::kPlayer) return;
  // Every crossing, not only the first: the camera simply switches again.
  if (cam) cam->setActive(true);
  if (eng::Object* hidden = root.child(tags::kCarHiddenChild)) hidden->setActive(false);
  if (cam)
    if (auto* follower = cam->get<eng::LookAtFollower>())
      follower->SetTarget(engine().findWithTag(tags::kPlayer));
}
