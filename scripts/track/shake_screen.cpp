#include "scripts/track/shake_screen.h"

#include <glm/geometric.hpp>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scripts/multiplayer/game_mngermul.h"
#include "scripts/race/game_mnger.h"

namespace {

// The tremble runs only above this speed.
constexpr float kShakeSpeedKmh = 75.0f;

// A point drawn uniformly inside the unit sphere, by rejection from the cube
// around it, from the engine's seeded generator.
glm::vec3 insideUnitSphere(eng::Engine& e) {
  for (;;) {
    const glm::vec3 p(e.randomRange(-1.0f, 1.0f), e.randomRange(-1.0f, 1.0f), e.randomRange(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace

void ShakeScreen::describe(eng::Describer& d) {
  d.field("shakeAmount", shakeAmount);
  d.field("rc", rc);
  d.field("drftng", drftng);
}

void ShakeScreen::start() {
  if (eng::Object* player = engine().findWithTag("Player")) rc = player->getInChildren<eng::VehicleController>();
}

void ShakeScreen::afterUpdate() {
  if (!rc || rc->speedKmh <= kShakeSpeedKmh) return;
  if (GameMngermul::p) return;
  if (GameMnger::p || drftng || GameMnger::mf || engine().time.timeScale() == 0.0f) return;
  eng::Transform& rig = transform();
  const glm::vec3 local = rig.localPosition();
  rig.setLocalPosition({local.x, local.y, insideUnitSphere(engine()).z * shakeAmount});
}
