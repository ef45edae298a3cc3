#include "scripts/multiplayer/finish_linemul.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/look_at_follower.h"
#include "scripts/state/tags.h"

void FinishLinemul::describe(eng::Describer& d) {
  d.field("cam", cam);
  d.field("ck", ck);
  d.op("Awakw", &FinishLinemul::Awakw);
}

void FinishLinemul::triggerEntered(eng::Collider& other) {
  eng::Object& root = other.object().root();
  if ((root.tag != tags::kPlayer && root.tag != tags::kPlayer1) || ck) return;
  if (cam) cam->setActive(true);
  if (eng::Object* hidden = root.child(tags::kCarHiddenChild)) hidden->setActive(false);
  ck = true;
  // The camera stays on the first car across, whoever crosses next.
  if (cam)
    if (auto* follower = cam->get<eng::LookAtFollower>()) follower->SetTarget(engine().findWithTag(root.tag));
}
