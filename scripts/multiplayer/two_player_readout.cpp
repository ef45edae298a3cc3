#include "scripts/multiplayer/two_player_readout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scripts/state/tags.h"

namespace {

void show(const eng::Ref<eng::VehicleController>& car, const eng::Ref<eng::Text>& gear,
          const eng::Ref<eng::Text>& speed) {
  const eng::VehicleController* vc = car.get();
  if (!vc) return;
  if (gear) gear->text = std::to_string(vc->gear + 1);
  if (speed) speed->text = std::to_string(static_cast<int>(std::lround(std::max(0.0f, vc->speedKmh)))) + " km/h";
}

}  // namespace

void TwoPlayerReadout::describe(eng::Describer& d) {
  d.field("gear1", gear1);
  d.field("speed1", speed1);
  d.field("gear2", gear2);
  d.field("speed2", speed2);
  d.field("gamePlayUI", gamePlayUI);
  d.field("banner", banner);
  d.field("startCounter", startCounter);
}

void TwoPlayerReadout::start() {
  if (eng::Object* p = engine().findWithTag(tags::kPlayer)) car1_ = p->get<eng::VehicleController>();
  if (eng::Object* p = engine().findWithTag(tags::kPlayer1)) car2_ = p->get<eng::VehicleController>();
}

void TwoPlayerReadout::update() {
  show(car1_, gear1, speed1);
  show(car2_, gear2, speed2);
  // The banner goes when the countdown comes up, so it never covers the digits.
  const bool counting = startCounter && startCounter->activeInHierarchy();
  const bool racing = gamePlayUI && gamePlayUI->activeSelf();
  if (banner && banner->activeSelf() && (counting || racing)) banner->setActive(false);
}
