#include "scripts/garage/store.h"

#include <string>


#include "platform/ads/ad_service.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/describe.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "scripts/race/game_mnger.h"
#include "scripts/state/cash.h"
#include "scripts/state/keys.h"
#include "scripts/state/scenes.h"
#include "scripts/ui/click.h"

garage_steps::GarageParts Store::parts() {
  return {*this, cars, carPositions, CarEularAngle, Cam, i, PreviousCar, NextCar, startButton, play,
          Purchase, Prices, InappDialog, cash, storeUI, click, music, stats};
}

void Store::describe(eng::Describer& d) {
  // The per-car lists answer by index ("cars[3]", "Prices[9]"), as the scene sets them.
  auto list = [&d](const char* name, auto& v) {
    for (size_t k = 0; k < v.size(); ++k) d.field(std::string(name) + "[" + std::to_string(k) + "]", v[k]);
  };
  list("cars", cars);
  list("carPositions", carPositions);
  list("CarEularAngle", CarEularAngle);
  d.field("Cam", Cam);
  d.field("i", garage_steps::shownIndexField(i));
  d.field("PreviousCar", PreviousCar);
  d.field("NextCar", NextCar);
  d.field("start", startButton);
  d.field("play", eng::FieldRef{[this] { return eng::Value{play ? play->name : std::string()}; }, {}});
  d.field("Purchase", eng::FieldRef{[this] { return eng::Value{Purchase ? Purchase->name : std::string()}; }, {}});
  list("Prices", Prices);
  d.field("InappDialog", InappDialog);
  d.field("cash", cash);
  d.field("storeUI", storeUI);
  d.field("click", eng::FieldRef{[this] { return eng::Value{click ? click->name() : std::string()}; }, {}});
  list("stats", stats);

  d.op("next", &Store::next);
  d.op("previous", &Store::previous);
  d.op("load", &Store::load);
  d.op("cloaseInapp", &Store::cloaseInapp);
  d.op("OnRewarded", &Store::OnRewarded);
  d.op("backLevel", &Store::backLevel);
  d.op("buy", &Store::buy);
  d.op("active", &Store::active);
}

void Store::start() { garage_steps::open(parts()); }

void Store::update() {
  if (garage_steps::backKey(parts())) backLevel();
  garage_steps::showCash(parts());
  garage_steps::glide(parts());
}

// ---- browsing ----

void Store::next() { garage_steps::next(parts()); }

void Store::previous() { garage_steps::previous(parts()); }

void Store::active() { garage_steps::active(parts()); }

// ---- play and buy ----

void Store::load() {
  playClick(engine(), click);
  if (!garage_steps::faceIs(parts(), play)) {
    buy();
    return;
  }
  // Opened from a level's car-strength warning: straight back into it.
  if (GameMnger::carLevelchecher != 0) engine().scenes.load(GameMnger::carLevelchecher);
  else engine().scenes.load(scenes::kLevels);
}

void Store::buy() { garage_steps::buy(parts()); }

// ---- the short-cash dialog and the rewarded video ----

void Store::cloaseInapp() { garage_steps::cloaseInapp(parts()); }

void Store::OnRewarded() {
  // The answer comes in a later frame; a garage left by then hears nothing.
  eng::Ref<Store> self(this);
  eng::AdService::instance().showRewardedVideo([self](bool completed) {
    if (Store* s = self.get()) s->CompleteMethod(completed);
  });
}

void Store::CompleteMethod(bool completed) {
  playClick(engine(), click);
  if (completed) cash::addCash(eng::Prefs::current(), kRewardedCash, keys::kCash);
  else eng::Log::info(kNoAds);
}

void Store::backLevel() {
  playClick(engine(), click);
  engine().scenes.load(scenes::kMenu);
}
