#include "scripts/multiplayer/rig_mount.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

void RigMount::describe(eng::Describer& d) { d.field("carTag", carTag); }

void RigMount::start() {
  if (eng::Object* car = engine().findWithTag(carTag)) object().setParent(car, true);
}
