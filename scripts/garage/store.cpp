#include "scripts/garage/store.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/ads/ad_service.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/describe.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scripts/race/game_mnger.h"
#include "scripts/state/roster.h"
#include "scripts/state/cash.h"
#include "scripts/state/keys.h"
#include "scripts/state/scenes.h"
#include "scripts/state/tags.h"
#include "scripts/ui/click.h"

namespace {

constexpr int kLastCar = roster::kCarCount - 1;  // browsing wraps round here

int ownership(int index) {
  const roster::Car& car = roster::kCars[static_cast<size_t>(index)];
  return eng::Prefs::current().getInt(car.key, car.ownedDefault);
}

// Owned means the key reads exactly 1 ("gtr" reads 1 by default).
bool owned(int index) { return ownership(index) == 1; }

template <class T>
const T* entry(const std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

void Store::describe(eng::Describer& d) {
  // The per-car lists answer by index ("cars[3]", "Prices[9]"), as the scene sets them.
  auto list = [&d](const char* name, auto& v) {
    for (size_t k = 0; k < v.size(); ++k) d.field(std::string(name) + "[" + std::to_string(k) + "]", v[k]);
  };
  list("cars", cars);
  list("carPositions", carPositions);
  list("CarEularAngle", CarEularAngle);
  d.field("Cam", Cam);
  d.field("i", i);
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

void Store::start() {
  if (!engine().findWithTag(tags::kMusic) && music) {
    eng::Object& m = engine().instantiate(music, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine().dontDestroyOnLoad(m);
  }
  // A damaged store could hold any number here; outside the roster the garage
  // shows the first car, the one that races then, rather than reading past
  // the car arrays.
  i = roster::racedIndex(eng::Prefs::current().getInt(keys::kCurrentCar, 0));
  showCar();
  // Start one viewpoint back, so the camera glides into place.
  const int from = i == 0 ? 1 : i - 1;
  if (Cam) {
    if (const glm::vec3* p = entry(carPositions, from)) Cam->transform.setPosition(*p);
    if (const glm::vec3* e = entry(CarEularAngle, from)) Cam->transform.setEulerAngles(*e);
  }
}

void Store::update() {
  if (eng::Input::of(engine()).backPressed()) {
    playClick(engine(), click);
    if (InappDialog && InappDialog->activeSelf()) {
      show(storeUI, true);
      show(InappDialog, false);
    } else {
      backLevel();
    }
  }
  if (cash) cash->text = "$ " + std::to_string(eng::Prefs::current().getInt(keys::kCash, 0));

  // Exponential approach to the viewpoint of the car on show.
  if (!Cam) return;
  const float t = std::clamp(kGlide * engine().time.deltaTime(), 0.0f, 1.0f);
  if (const glm::vec3* p = entry(carPositions, i)) {
    const glm::vec3 now = Cam->transform.position();
    Cam->transform.setPosition(now + (*p - now) * t);
  }
  if (const glm::vec3* e = entry(CarEularAngle, i)) {
    const glm::vec3 now = Cam->transform.eulerAngles();
    Cam->transform.setEulerAngles({eng::lerpAngle(now.x, e->x, t), eng::lerpAngle(now.y, e->y, t), eng::lerpAngle(now.z, e->z, t)});
  }
}

// ---- browsing ----

void Store::showCar() {
  for (int j = 0; j < roster::kCarCount; ++j) {
    // The neighbours stay out so the glide passes real cars; no wrap.
    if (const auto* car = entry(cars, j)) show(*car, j >= i - 1 && j <= i + 1);
    if (const auto* panel = entry(stats, j)) show(*panel, j == i);
    if (const auto* price = entry(Prices, j)) show(*price, j == i && j >= 1 && ownership(j) == 0);
  }
  setFace(owned(i) ? play : Purchase);
}

void Store::next() {
  playClick(engine(), click);
  i = i == kLastCar ? 0 : i + 1;
  afterMove();
}

void Store::previous() {
  playClick(engine(), click);
  i = i == 0 ? kLastCar : i - 1;
  afterMove();
}

void Store::afterMove() {
  showCar();
  show(PreviousCar, false);
  show(NextCar, false);
  invoke("active", kButtonsBack);
  if (owned(i)) {
    eng::Prefs::current().setInt(keys::kCurrentCar, i);  // browsing to an owned car chooses it
    setFace(play);
  } else {
    setFace(Purchase);
  }
}

void Store::active() {
  show(PreviousCar, true);
  show(NextCar, true);
}

// ---- play and buy ----

void Store::load() {
  playClick(engine(), click);
  if (!faceIsPlay()) {
    buy();
    return;
  }
  // Opened from a level's car-strength warning: straight back into it.
  if (GameMnger::carLevelchecher != 0) engine().scenes.load(GameMnger::carLevelchecher);
  else engine().scenes.load(scenes::kLevels);
}

void Store::buy() {
  if (i == 0) return;  // the first car is never sold
  const roster::Car& car = roster::kCars[static_cast<size_t>(i)];
  eng::Prefs& prefs = eng::Prefs::current();
  const int money = prefs.getInt(keys::kCash, 0);
  if (money < car.price) {
    show(storeUI, false);
    show(InappDialog, true);
    return;
  }
  {
    // All three or none, whenever the game is stopped.
    eng::Prefs::Group purchase(prefs);
    prefs.setInt(car.key, 1);
    prefs.setInt(keys::kCurrentCar, i);
    prefs.setInt(keys::kCash, money - car.price);
  }
  if (const auto* price = entry(Prices, i)) show(*price, false);
  setFace(play);
}

// ---- the short-cash dialog and the rewarded video ----

void Store::cloaseInapp() {
  playClick(engine(), click);
  show(storeUI, true);
  show(InappDialog, false);
}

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

// ---- the play/buy button's face ----

void Store::setFace(const eng::SpritePtr& face) {
  if (!startButton) return;
  if (auto* image = startButton->object().get<eng::Image>()) image->sprite = face;
}

bool Store::faceIsPlay() const {
  if (!startButton) return false;
  const auto* image = startButton->object().get<eng::Image>();
  return image && play && image->sprite == play;
}
