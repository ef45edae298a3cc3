#include "scripts/garage/garage_steps.h"

#include <algorithm>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/behaviour.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scripts/state/cash.h"
#include "scripts/state/keys.h"
#include "scripts/state/roster.h"
#include "scripts/state/tags.h"
#include "scripts/ui/click.h"

namespace garage_steps {

namespace {

constexpr int kLastCar = roster::kCarCount - 1;  // browsing wraps round here

template <class T>
const T* entry(const std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}

int ownership(int index) {
  const roster::Car& car = roster::kCars[static_cast<size_t>(index)];
  return eng::Prefs::current().getInt(car.key, car.ownedDefault);
}

void browseTo(const GarageParts& g, int index) {
  g.i = index;
  showCar(g);
  eng::show(g.PreviousCar, false);
  eng::show(g.NextCar, false);
  g.store.invoke("active", kButtonsBack);
  if (owned(g.i)) {
    eng::Prefs::current().setInt(keys::kCurrentCar, g.i);
    setFace(g, g.ownedFace);
  } else {
    setFace(g, g.Purchase);
  }
}

}  // namespace

bool owned(int index) { return roster::validIndex(index) && ownership(index) == 1; }

void open(const GarageParts& g) {
  eng::Engine& engine = g.store.engine();
  // Reached from a race muted by its back key (the warning's GARAGE): the
  // garage is heard, as every front-end screen is.
  engine.setVolume(1.0f);
  if (!engine.findWithTag(tags::kMusic) && g.music) {
    eng::Object& m = engine.instantiate(g.music, g.store.transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine.dontDestroyOnLoad(m);
  }
  g.i = roster::racedIndex(eng::Prefs::current().getInt(keys::kCurrentCar, 0));
  showCar(g);
  const int from = g.i == 0 ? 1 : g.i - 1;
  if (g.Cam) {
    if (const glm::vec3* p = entry(g.carPositions, from)) g.Cam->transform.setPosition(*p);
    if (const glm::vec3* e = entry(g.CarEularAngle, from)) g.Cam->transform.setEulerAngles(*e);
  }
}

bool backKey(const GarageParts& g) {
  eng::Engine& engine = g.store.engine();
  if (!eng::Input::of(engine).backPressed()) return false;
  playClick(engine, g.click);
  if (g.InappDialog && g.InappDialog->activeSelf()) {
    eng::show(g.storeUI, true);
    eng::show(g.InappDialog, false);
    return false;
  }
  return true;
}

void showCash(const GarageParts& g) {
  if (g.cash) g.cash->text = "$ " + std::to_string(eng::Prefs::current().getInt(keys::kCash, 0));
}

// An exponential approach to the viewpoint of the car on show.
void glide(const GarageParts& g) {
  if (!g.Cam) return;
  const float t = std::clamp(kGlide * g.store.engine().time.deltaTime(), 0.0f, 1.0f);
  eng::Transform& cam = g.Cam->transform;
  if (const glm::vec3* p = entry(g.carPositions, g.i)) {
    const glm::vec3 now = cam.position();
    cam.setPosition(now + (*p - now) * t);
  }
  if (const glm::vec3* e = entry(g.CarEularAngle, g.i)) {
    const glm::vec3 now = cam.eulerAngles();
    cam.setEulerAngles({eng::lerpAngle(now.x, e->x, t), eng::lerpAngle(now.y, e->y, t), eng::lerpAngle(now.z, e->z, t)});
  }
}

void showCar(const GarageParts& g) {
  const int i = g.i;
  for (int j = 0; j < roster::kCarCount; ++j) {
    // The neighbours stay out so the glide passes real cars; no wrap.
    if (const auto* car = entry(g.cars, j)) eng::show(*car, j >= i - 1 && j <= i + 1);
    if (const auto* panel = entry(g.stats, j)) eng::show(*panel, j == i);
    if (const auto* price = entry(g.Prices, j)) eng::show(*price, j == i && j >= 1 && ownership(j) == 0);
  }
  setFace(g, owned(i) ? g.ownedFace : g.Purchase);
}

void next(const GarageParts& g) {
  playClick(g.store.engine(), g.click);
  browseTo(g, g.i == kLastCar ? 0 : g.i + 1);
}

void previous(const GarageParts& g) {
  playClick(g.store.engine(), g.click);
  browseTo(g, g.i == 0 ? kLastCar : g.i - 1);
}

void active(const GarageParts& g) {
  eng::show(g.PreviousCar, true);
  eng::show(g.NextCar, true);
}

bool buy(const GarageParts& g) {
  if (g.i == 0 || !roster::validIndex(g.i)) return false;
  const roster::Car& car = roster::kCars[static_cast<size_t>(g.i)];
  eng::Prefs& prefs = eng::Prefs::current();
  if (prefs.getInt(keys::kCash, 0) < car.price) {
    eng::show(g.storeUI, false);
    eng::show(g.InappDialog, true);
    return false;
  }
  {
    // All three or none, whenever the game is stopped.
    eng::Prefs::Group purchase(prefs);
    prefs.setInt(car.key, 1);
    prefs.setInt(keys::kCurrentCar, g.i);
    cash::addCash(prefs, -car.price, keys::kCash);
  }
  if (const auto* price = entry(g.Prices, g.i)) eng::show(*price, false);
  setFace(g, g.ownedFace);
  return true;
}

void cloaseInapp(const GarageParts& g) {
  playClick(g.store.engine(), g.click);
  eng::show(g.storeUI, true);
  eng::show(g.InappDialog, false);
}

void setFace(const GarageParts& g, const eng::SpritePtr& face) {
  if (!g.faceButton) return;
  if (auto* image = g.faceButton->object().get<eng::Image>()) image->sprite = face;
}

eng::FieldRef shownIndexField(int& i) {
  return eng::FieldRef{[&i] { return eng::Value{i}; },
                       [&i](const eng::Value& v) {
                         const int* to = std::get_if<int>(&v);
                         if (!to || !roster::validIndex(*to)) return false;
                         i = *to;
                         return true;
                       }};
}

bool faceIs(const GarageParts& g, const eng::SpritePtr& face) {
  if (!g.faceButton || !face) return false;
  const auto* image = g.faceButton->object().get<eng::Image>();
  return image && image->sprite == face;
}

}  // namespace garage_steps
