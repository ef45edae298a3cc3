#include "scripts/garage/storemul.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads/ad_service.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/core/describe.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label3d.h"
#include "platform/ui/text.h"
#include "scripts/state/roster.h"
#include "scripts/state/cash.h"
#include "scripts/state/keys.h"
#include "scripts/state/player_names.h"
#include "scripts/state/scenes.h"
#include "scripts/state/tags.h"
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

void Storemul::describe(eng::Describer& d) {
  auto list = [&d](const char* name, std::vector<eng::Ref<eng::Object>>& v) {
    for (size_t k = 0; k < v.size(); ++k) d.field(std::string(name) + "[" + std::to_string(k) + "]", v[k]);
  };
  list("cars", cars);
  for (size_t k = 0; k < carPositions.size(); ++k) d.field("carPositions[" + std::to_string(k) + "]", carPositions[k]);
  for (size_t k = 0; k < CarEularAngle.size(); ++k)
    d.field("CarEularAngle[" + std::to_string(k) + "]", CarEularAngle[k]);
  d.field("Cam", Cam);
  d.field("i", i);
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
            return eng::Value{faceIs(Select) ? std::string("Select") : faceIs(Purchase) ? "Purchase" : ""};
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

void Storemul::start() {
  if (!engine().findWithTag(tags::kMusic) && music) {
    eng::Object& m = engine().instantiate(music, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine().dontDestroyOnLoad(m);
  }
  i = eng::Prefs::current().getInt(keys::kCurrentCar, 0);
  // A store edited by hand shows the first car rather than nothing.
  if (!roster::validIndex(i)) i = 0;
  showCar();
  // Start one viewpoint back, so the camera glides into place.
  const int from = i == 0 ? 1 : i - 1;
  if (Cam && from < static_cast<int>(carPositions.size()) && from < static_cast<int>(CarEularAngle.size())) {
    Cam->transform.setPosition(carPositions[from]);
    Cam->transform.setEulerAngles(CarEularAngle[from]);
  }
}

void Storemul::update() {
  if (eng::Input::of(engine()).backPressed()) {
    playClick(engine(), click);
    if (InappDialog && InappDialog->activeSelf()) {
      show(storeUI, true);
      show(InappDialog, false);
    } else {
      backLevel();
    }
  }
  if (cash) cash->text = "$ " + std::to_string(eng::Prefs::current().getInt(keys::kCash));

  if (!Cam || i >= static_cast<int>(carPositions.size()) || i >= static_cast<int>(CarEularAngle.size())) return;
  const float t = std::clamp(kGlideRate * engine().time.deltaTime(), 0.0f, 1.0f);
  eng::Transform& cam = Cam->transform;
  const glm::vec3 pos = cam.position();
  cam.setPosition(pos + (carPositions[i] - pos) * t);
  const glm::vec3 e = cam.eulerAngles();
  const glm::vec3& target = CarEularAngle[i];
  cam.setEulerAngles({eng::lerpAngle(e.x, target.x, t), eng::lerpAngle(e.y, target.y, t), eng::lerpAngle(e.z, target.z, t)});
}

// ---- browsing ----

bool Storemul::owned(int index) const {
  if (!roster::validIndex(index)) return false;
  const roster::Car& car = roster::kCars[index];
  return eng::Prefs::current().getInt(car.key, car.ownedDefault) == 1;
}

void Storemul::showCar() {
  // The neighbours stay active so the camera glides past real cars.
  for (int j = 0; j < static_cast<int>(cars.size()); ++j) showObject(at(cars, j), j >= i - 1 && j <= i + 1);
  for (int j = 0; j < static_cast<int>(stats.size()); ++j) showObject(at(stats, j), j == i);
  for (int j = 0; j < static_cast<int>(Prices.size()); ++j) {
    const bool unowned = roster::validIndex(j) &&
                         eng::Prefs::current().getInt(roster::kCars[j].key, roster::kCars[j].ownedDefault) == 0;
    showObject(at(Prices, j), j == i && j >= 1 && unowned);
  }
  setFace(owned(i) ? Select : Purchase);
}

void Storemul::next() {
  playClick(engine(), click);
  browseTo(i == roster::kCarCount - 1 ? 0 : i + 1);
}

void Storemul::previous() {
  playClick(engine(), click);
  browseTo(i == 0 ? roster::kCarCount - 1 : i - 1);
}

// Browsing onto an owned car chooses it for the garages ("currentcar").
void Storemul::browseTo(int index) {
  i = index;
  showCar();
  show(PreviousCar, false);
  show(NextCar, false);
  invoke("active", kArrowsHidden);
  if (owned(i)) {
    eng::Prefs::current().setInt(keys::kCurrentCar, i);
    setFace(Select);
  } else {
    setFace(Purchase);
  }
}

void Storemul::active() {
  show(PreviousCar, true);
  show(NextCar, true);
}

// ---- choosing and buying ----

void Storemul::load() {
  playClick(engine(), click);
  if (faceIs(Select)) selection();
  else buy();
}

void Storemul::buy() {
  if (i == 0 || !roster::validIndex(i)) return;
  eng::Prefs& prefs = eng::Prefs::current();
  const roster::Car& car = roster::kCars[i];
  if (prefs.getInt(keys::kCash) < car.price) {
    show(storeUI, false);
    show(InappDialog, true);
    return;
  }
  {
    // All three or none, whenever the game is stopped.
    eng::Prefs::Group purchase(prefs);
    prefs.setInt(car.key, 1);
    prefs.setInt(keys::kCurrentCar, i);
    cash::addCash(prefs, -car.price);
  }
  showObject(at(Prices, i), false);
  setFace(Select);
}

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

void Storemul::cloaseInapp() {
  playClick(engine(), click);
  show(storeUI, true);
  show(InappDialog, false);
}

// ---- leaving ----

void Storemul::backLevel() {
  playClick(engine(), click);
  engine().scenes.load(scenes::kMenu);
}

void Storemul::Playgame() {
  show(LoadingScreen, true);
  loading_ = engine().scenes.loadAsync(scenes::kLevel11);
}

// ---- the select button's face ----

void Storemul::setFace(const eng::SpritePtr& face) {
  if (!PlayerSelector) return;
  if (auto* image = PlayerSelector->object().get<eng::Image>()) image->sprite = face;
}

bool Storemul::faceIs(const eng::SpritePtr& face) const {
  if (!PlayerSelector || !face) return false;
  auto* image = PlayerSelector->object().get<eng::Image>();
  return image && image->sprite == face;
}
