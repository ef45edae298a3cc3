#include "scripts/race/drifting_point.h"

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "scripts/race/drifting.h"
#include "scripts/race/opponent_drifting.h"

namespace {

// The first two levels teach the race: the drift happens by itself there.
bool driftsByItself(const std::string& scene) { return scene == "level1" || scene == "level2"; }

}  // namespace

void DriftingPoint::describe(eng::Describer& d) {
  d.field("DriftButton", DriftButton);
  d.field("GameUI", GameUI);
  d.field("a", a);
  d.field("b", b);
  d.op("dis", &DriftingPoint::dis);
}

void DriftingPoint::triggerEntered(eng::Collider& other) {
  eng::Object& car = other.object().root();
  if (car.tag == "Player" && !a) {
    if (driftsByItself(engine().scenes.activeName())) {
      if (auto* drifting = car.get<Drifting>()) drifting->Drift();
    } else {
      if (DriftButton) DriftButton->setActive(true);
      if (GameUI) GameUI->setActive(false);
      invoke("dis", kButtonTime);
    }
    a = true;
  }
  if (car.tag == "Opponent" && !b) {
    if (auto* drifting = car.get<OpponentDrifting>()) drifting->Drift();
    b = true;
  }
}

// A player who has not pressed the button by now does not turn.
void DriftingPoint::dis() {
  if (DriftButton) DriftButton->setActive(false);
  if (GameUI) GameUI->setActive(true);
}
