#include "scripts/multiplayer/end_point_racemul.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "scripts/multiplayer/game_mngermul.h"
#include "scripts/state/tags.h"

void EndPointRacemul::describe(eng::Describer& d) {
  d.field("chk", chk);
  d.field("GM", GM);
  d.field("crossed1", crossedAt_[0]);
  d.field("crossed2", crossedAt_[1]);
  d.op("missioncomplete", &EndPointRacemul::missioncomplete);
}

void EndPointRacemul::triggerEntered(eng::Collider& other) {
  const std::string& tag = other.object().root().tag;
  int car = 0;
  if (tag == tags::kPlayer) car = 1;
  else if (tag == tags::kPlayer1) car = 2;
  if (car == 0) return;

  const eng::PhysicsWorld* world = eng::PhysicsWorld::find(engine());
  const long step = world ? world->steps() : 0;
  const float ago = finish::enteredAgo(other, object().get<eng::Collider>());
  const eng::Time& time = engine().time;
  if (crossedAt_[car - 1] < 0.0f) crossedAt_[car - 1] = time.fixedTime() - ago;
  photo_.enter(car - 1, ago, step);
  if (!photo_.inDecidingStep(car - 1)) return;  // behind the verdict

  if (!chk) {
    invoke("missioncomplete", kResultDelay);
    chk = true;
  }
  const int first = photo_.first();
  if (GM) GM->winner = first == finish::PhotoFinish::kDeadHeat ? GameMngermul::kDeadHeat : first + 1;
}

void EndPointRacemul::missioncomplete() {
  if (GM) GM->MissionCompleted();
}
