#include "scripts/garage/storemul.h"

#include <string>

#include "platform/ads/ad_service.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/core/describe.h"
#include "platform/ui/button.h"
#include "platform/ui/label3d.h"
#include "platform/ui/text.h"
#include "scripts/state/cash.h"
#include "scripts/state/keys.h"
#include "scripts/state/player_names.h"
#include "scripts/state/scenes.h"
#include "scripts/ui/click.h"

namespace {

template <class T>
T* at(const std::vector<eng::Ref<T>>& list, int k) {
  return k >= 0 && k < static_cast<int>(list.size()) ? list[k].get() : nullptr;
}

void showObject(eng::Object* o, bool on) {
  if (o) o->setActive(on);
}

// The 3D text of a marker object, if it has one.
void setLabel(eng::Object* o, const std::string& text) {
  if (!o) return;
  if (auto* label = o->get<eng::Label3D>()) label->text = text;
}

std::string prompt(const std::string& name) { return Storemul::kPromptStart + name + Storemul::kPromptEnd; }

}  // namespace

garage_steps::GarageParts Storemul::parts() {
  return {*this, cars, carPositions, CarEularAngle, Cam, i, PreviousCar, NextCar, PlayerSelector, Select,
          Purchase, Prices, InappDialog, cash, storeUI, click, music, stats};
}

void Storemul::describe(eng::Describer& d) {
  auto list = [&d](const char* name, std::vector<eng::Ref<eng::Object>>& v) {
    for (size_t k = 0; k < v.size(); ++k) d.field(std::string(name) + "[" + std::to_string(k) + "]", v[k]);
  };
  list("cars", cars);
  for (size_t k = 0; k < carPositions.size(); ++k) d.field("carPositions[" + std::to_string(k) + "]", carPositions[k]);
  for (size_t k = 0; k < CarEularAngle.size(); ++k)
    d.field("CarEularAngle[" + std::to_string(k) + "]", CarEularAngle[k]);
  d.field("Cam", Cam);
  d.field("i", garage_steps::shownIndexField(i));
  d.field("PreviousCar", PreviousCar);
  d.field("NextCar", NextCar);
  d.field("Purchase", eng::FieldRef{[this] { return eng::Value{Purchase ? Purchase->name : std::string()}; }, {}});
  list("Prices", Prices);
  d.field("InappDialog", InappDialog);
  d.field("cash", cash);
  d.field("storeUI", storeUI);
  d.field("click", eng::FieldRef{[this] { return eng::Value{click ? click->name() : std::string()}; }, {}});
  list("stats", stats);
  d.field("PlayerSelector", PlayerSelector);
  d.field("Select", eng::FieldRef{[this] { return eng::Value{Select ? Select->name : std::string()}; }, {}});
  // Which of the two faces the select/buy button shows now.
  d.field("face", eng::FieldRef{[this] {
            return eng::Value{garage_steps::faceIs(parts(), Select)     ? std::string("Select")
                              : garage_steps::faceIs(parts(), Purchase) ? "Purchase"
                                                                  : ""};
          }, {}});
  d.field("player1name", player1name);
  d.field("player2name", player2name);
  d.field("selectplayer1", selectplayer1);
  d.field("selectplayer2", selectplayer2);
  d.field("Play", Play);
  d.field("selectionnumber", selectionnumber);
  list("p1", p1);
  list("p2", p2);
  list("p1child", p1child);
  list("p2child", p2child);
  d.field("LoadingScreen", LoadingScreen);

  d.op("next", &Storemul::next);
  d.op("previous", &Storemul::previous);
  d.op("load", &Storemul::load);
  d.op("cloaseInapp", &Storemul::cloaseInapp);
  d.op("backLevel", &Storemul::backLevel);
  d.op("Playgame", &Storemul::Playgame);
  d.op("buy", &Storemul::buy);
  d.op("selection", &Storemul::selection);
  d.op("active", &Storemul::active);
}

void Storemul::created() {
  player1name = names::shown(keys::kP1);
  player2name = names::shown(keys::kP2);
  if (selectplayer1) {
    selectplayer1->object().setActive(true);
    selectplayer1->text = prompt(player1name);
  }
}

void Storemul::start() { garage_steps::open(parts()); }

void Storemul::update() {
  if (garage_steps::backKey(parts())) backLevel();
  garage_steps::showCash(parts());
  garage_steps::glide(parts());
}

// ---- browsing ----

void Storemul::next() { garage_steps::next(parts()); }

void Storemul::previous() { garage_steps::previous(parts()); }

void Storemul::active() { garage_steps::active(parts()); }

// ---- choosing and buying ----

void Storemul::load() {
  playClick(engine(), click);
  if (garage_steps::faceIs(parts(), Select)) selection();
  else buy();
}

void Storemul::buy() { garage_steps::buy(parts()); }

void Storemul::selection() {
  const int n = selectionnumber;
  selectionnumber = n + 1;
  eng::Prefs& prefs = eng::Prefs::current();
  if (n == 0) {
    if (selectplayer1) selectplayer1->object().setActive(false);
    if (selectplayer2) {
      selectplayer2->object().setActive(true);
      selectplayer2->text = prompt(player2name);
    }
    showObject(at(p1, i), true);
    setLabel(at(p1, i), player1name);
    setLabel(at(p1child, i), player1name);
    prefs.setInt(keys::kP1Car, i);
  } else if (n == 1) {
    if (selectplayer2) selectplayer2->object().setActive(false);
    if (PlayerSelector) PlayerSelector->object().setActive(false);
    show(Play, true);
    showObject(at(p2, i), true);
    setLabel(at(p2, i), player2name);
    setLabel(at(p2child, i), player2name);
    prefs.setInt(keys::kP2Car, i);
  }
}

void Storemul::cloaseInapp() { garage_steps::cloaseInapp(parts()); }

// ---- leaving ----

void Storemul::backLevel() {
  playClick(engine(), click);
  engine().scenes.load(scenes::kMenu);
}

void Storemul::Playgame() {
  show(LoadingScreen, true);
  loading_ = engine().scenes.loadAsync(scenes::kLevel11);
}
