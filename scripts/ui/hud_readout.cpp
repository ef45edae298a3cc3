#include "scripts/ui/hud_readout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scripts/race/game_mnger.h"
#include "scripts/state/keys.h"
#include "scripts/state/levels.h"
#include "scripts/state/tags.h"

using eng::Object;

void HudReadout::describe(eng::Describer& d) {
  d.field("gear", gear);
  d.field("speed", speed);
  d.field("cashWon", cashWon);
  d.field("cashTotal", cashTotal);
  d.field("gamePlayUI", gamePlayUI);
  d.field("banner", banner);
  d.field("startCounter", startCounter);
  d.field("missionComplete", missionComplete);
  d.field("manager", manager);
  d.field("youLabel", youLabel);
}

void HudReadout::start() {
  if (Object* p = engine().findWithTag(tags::kPlayer)) car_ = p->get<eng::VehicleController>();
}

void HudReadout::update() {
  if (eng::VehicleController* vc = car_.get()) {
    const int g = vc->gear + 1;
    if (gear && (g != shownGear_ || gear->text != gearText_)) {
      gear->text = std::to_string(g);
      shownGear_ = g;
      gearText_ = gear->text;
    }
    const int kmh = static_cast<int>(std::lround(std::max(0.0f, vc->speedKmh)));
    if (speed && (kmh != shownSpeed_ || speed->text != speedText_)) {
      speed->text = std::to_string(kmh) + " km/h";
      shownSpeed_ = kmh;
      speedText_ = speed->text;
    }
  }
  // The marker turns half round for the run back; its label turns with it
  // the other way, so "YOU" never reads mirrored.
  if (Object* you = youLabel.get())
    if (Object* marker = you->parent()) {
      const glm::quat& turn = marker->transform.localRotation();
      if (!youTurned_ || turn != markerTurn_ || you->transform.localRotation() != youTurn_) {
        const glm::vec3 e = marker->transform.localEulerAngles();
        you->transform.setLocalEulerAngles({0.0f, e.y, 0.0f});
        youTurned_ = true;
        markerTurn_ = turn;
        youTurn_ = you->transform.localRotation();
      }
    }
  // The banner goes when the countdown comes up, so it never covers the digits.
  const bool counting = startCounter && startCounter->activeInHierarchy();
  const bool racing = gamePlayUI && gamePlayUI->activeSelf();
  if (banner && banner->activeSelf() && (counting || racing)) banner->setActive(false);
  if (!resultShown_ && missionComplete && missionComplete->activeInHierarchy()) {
    resultShown_ = true;
    const int cash = eng::Prefs::current().getInt(keys::kCash);
    if (manager && !manager->level) {
      // The tutorial pays nothing: rather than a "+0", what it leads to.
      const LevelSpec* first = levelByNumber(1);
      if (cashWon) {
        cashWon->text = kTutorialDone;
        cashWon->fontSize = std::min(cashWon->fontSize, kTutorialDoneSize);  // on one line
      }
      if (cashTotal && first)
        cashTotal->text = "NEXT: LEVEL 1, " + std::string(first->title) + ", PAYS $ " + std::to_string(first->reward);
    } else {
      if (cashWon) cashWon->text = "+" + std::to_string(manager ? manager->rewardPaid() : 0);
      if (cashTotal) cashTotal->text = "Cash: " + std::to_string(cash);
    }
  }
}
