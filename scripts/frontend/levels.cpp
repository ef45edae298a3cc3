#include "scripts/frontend/levels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads/ad_service.h"
#include "platform/audio/audio_source.h"
#include "platform/core/describe.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/core/scenes.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scripts/frontend/touch_handler.h"
#include "scripts/state/keys.h"
#include "scripts/state/scenes.h"
#include "scripts/state/tags.h"
#include "scripts/ui/click.h"

namespace {

// Where in its parent's drawing order a card goes for the slot it is bound
// for (after the ring's floor, place 0): the front card last of all. A place
// past the end of the list is the last.
int drawingPlace(int slot) {
  for (size_t rank = 0; rank < Levels::kNearSlots.size(); ++rank)
    if (Levels::kNearSlots[rank] == slot) return Levels::kCards - static_cast<int>(rank);
  return 1;
}

}  // namespace

void Levels::describe(eng::Describer& d) {
  // The per-card lists answer by index ("pos[3]", "Unlocked[9]"), as the scene sets them.
  auto name = [](const char* list, int k) { return std::string(list) + "[" + std::to_string(k) + "]"; };
  auto sprite = [](const eng::SpritePtr& s) { return eng::Value{s ? s->name : std::string()}; };
  for (int k = 0; k < kCards; ++k) {
    d.field(name("images", k), images[k]);
    d.field(name("refPos", k), refPos[k]);
    d.field(name("refAng", k), refAng[k]);
    d.field(name("Rot", k), Rot[k]);
    d.field(name("pos", k), pos[k]);
    d.field(name("img", k), img[k]);
    d.field(name("locked", k), eng::FieldRef{[this, k, sprite] { return sprite(locked[k]); }, {}});
    d.field(name("Unlocked", k), eng::FieldRef{[this, k, sprite] { return sprite(Unlocked[k]); }, {}});
  }
  d.field("click", eng::FieldRef{[this] { return eng::Value{click ? click->name() : std::string()}; }, {}});
  d.field("Swipe", eng::FieldRef{[this] { return eng::Value{Swipe ? Swipe->name() : std::string()}; }, {}});
  // The turn stays on the ring: a script may set it to a place, never past one.
  auto turnField = [](int& turn) {
    return eng::FieldRef{[&turn] { return eng::Value{turn}; },
                         [&turn](const eng::Value& v) {
                           const int* to = std::get_if<int>(&v);
                           if (!to || *to < 0 || *to >= kCards) return false;
                           turn = *to;
                           return true;
                         }};
  };
  d.field("i", turnField(i));
  d.field("n", turnField(n));
  d.field("left", left);
  d.field("Right", Right);
  d.field("Mag", eng::FieldRef{[this] { return eng::Value{glm::vec3(Mag, 0.0f)}; }, {}});
  d.field("Previous", eng::FieldRef{[this] { return eng::Value{glm::vec3(Previous, 0.0f)}; }, {}});
  d.field("Current", eng::FieldRef{[this] { return eng::Value{glm::vec3(Current, 0.0f)}; }, {}});
  d.field("front", eng::FieldRef{[this] { return eng::Value{frontCard()}; }, {}});
  d.field("nxt", nxt);
  d.field("LoadingScreen", LoadingScreen);
  d.op("next", &Levels::next);
  d.op("Back", &Levels::Back);
  d.op("turnNext", &Levels::turnNext);
  d.op("turnBack", &Levels::turnBack);
  d.op("load", &Levels::load);
  d.op("prev", &Levels::prev);
  d.op("disabling", &Levels::disabling);
}

void Levels::created() {
  // A race muted by a pause (the back key on its result card mutes too) is
  // left behind: the screens after it are heard, as the menu is.
  engine().setVolume(1.0f);

  const eng::Application& app = engine().app;
  TouchArea = {0.0f, 0.0f, static_cast<float>(app.screenWidth), kTouchAreaShare * static_cast<float>(app.screenHeight)};

  TouchHandler::stimulateMouseTouches = true;
  TouchHandler& h = TouchHandler::SharedHandler();
  h.onTouchesBegin.add(TTouches(this, &Levels::Begin4));
  h.onTouchesEnded.add(TTouches(this, &Levels::Ended4));
  h.onTouchesCancelled.add(TTouches(this, &Levels::Cancelled4));
  h.onTouchesMoved.add(TTouches(this, &Levels::Moved4));
  h.onTouchesStationary.add(TTouches(this, &Levels::Stationary4));
  listening_ = true;

  eng::Prefs& prefs = eng::Prefs::current();
  if (!prefs.hasKey(keys::kUnlockedLevel)) prefs.setInt(keys::kUnlockedLevel, 1);

  left = Right = true;
  invoke("disabling", kSettleTime);

  for (int s = 0; s < kCards; ++s) {
    if (!images[s]) continue;
    refPos[s] = pos[s] = images[s]->transform.localPosition();
    refAng[s] = Rot[s] = images[s]->transform.localEulerAngles();
  }

  // A stored value outside 1..kCards (a damaged or edited store) reads as
  // the nearest level: above it every level is open, below 1 the first is, so the
  // ring never locks the player out. The stored value is left as it is.
  const int L = std::clamp(prefs.getInt(keys::kUnlockedLevel), 1, kCards);
  if (L >= 1 && L <= kCards)
    for (int k = 0; k < kCards; ++k)
      if (img[k]) img[k]->sprite = k < L ? Unlocked[k] : locked[k];
  if (L >= 2 && L <= kCards) startFront(kCards + 1 - L);  // level L in front

  if (!engine().findWithTag(tags::kMusic) && music) {
    eng::Object& m = engine().instantiate(music, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine().dontDestroyOnLoad(m);
  }
}

void Levels::afterUpdate() {
  if (Right || left) {
    const float t = std::min(1.0f, kGlide * engine().time.deltaTime());
    for (int x = 0; x < kCards; ++x) {
      eng::Object* card = images[x].get();
      if (!card) continue;
      const glm::vec3 at = card->transform.localPosition();
      card->transform.setLocalPosition(at + (pos[x] - at) * t);
      glm::vec3 e = card->transform.localEulerAngles();
      e.y = eng::lerpAngle(e.y, Rot[x].y, t);
      card->transform.setLocalEulerAngles(e);
    }
  }
  if (eng::Input::of(engine()).backPressed()) {
    playAtCamera(click);
    prev();
  }
}

void Levels::destroyed() {
  if (!listening_) return;
  listening_ = false;
  // The dispatcher outlives the scene; nothing to take off when it is gone.
  TouchHandler* h = TouchHandler::handler.get();
  if (!h) return;
  h->onTouchesBegin.remove(TTouches(this, &Levels::Begin4));
  h->onTouchesEnded.remove(TTouches(this, &Levels::Ended4));
  h->onTouchesCancelled.remove(TTouches(this, &Levels::Cancelled4));
  h->onTouchesMoved.remove(TTouches(this, &Levels::Moved4));
  h->onTouchesStationary.remove(TTouches(this, &Levels::Stationary4));
}

// ---- turning the ring ----

void Levels::next() {
  playAtCamera(Swipe);
  n = n == kCards - 1 ? 0 : n + 1;
  placeCards(false);
}

void Levels::Back() {
  playAtCamera(Swipe);
  n = n == 0 ? kCards - 1 : n - 1;
  placeCards(true);
}

// A control's turn raises the flag a flick the same way would (next follows
// a flick towards larger x) and lets the cards settle 2 s later, as a touch
// that ends does. Without it the ring would turn unseen once the cards had
// settled: START would load another level than the one drawn in front.
void Levels::setMoving(bool towardsRight) {
  Right = towardsRight;
  left = !towardsRight;
  cancelInvoke("disabling");
  invoke("disabling", kSettleTime);
}

void Levels::turnNext() {
  setMoving(true);
  next();
}

void Levels::turnBack() {
  setMoving(false);
  Back();
}

void Levels::startFront(int z) {
  n = std::clamp(z, 0, kCards - 1);
  placeCards(false);
}

void Levels::placeCards(bool descending) {
  const int front = frontCard();
  if (nxt && img[front]) nxt->interactable = img[front]->sprite == Unlocked[front];
  for (int k = 0; k < kCards; ++k) {
    const int x = descending ? kCards - 1 - k : k;
    const int s = (x + n) % kCards;
    pos[x] = refPos[s];
    Rot[x] = refAng[s];
    int place = 1;
    for (int slot : kNearSlots)
      if (pos[x] == refPos[slot]) {
        place = drawingPlace(slot);
        break;
      }
    if (eng::Object* card = images[x].get()) card->setSiblingIndex(place);
  }
  i = n;
}

// ---- starting and leaving ----

void Levels::load() {
  playAtCamera(click);
  if (LoadingScreen) LoadingScreen->setActive(true);
  eng::AdService::instance().showInterstitial();
  eng::Prefs& prefs = eng::Prefs::current();
  if (prefs.getInt(keys::kFirstTime) != 0) {
    loading_ = engine().scenes.loadAsync(scenes::levelIndex(frontCard() + 1));
  } else {
    prefs.setInt(keys::kFirstTime, 1);
    loading_ = engine().scenes.loadAsync(scenes::kLevelTutorial);
  }
}

void Levels::prev() {
  playAtCamera(click);
  engine().scenes.load(scenes::kStore);
}

void Levels::disabling() { left = Right = false; }

void Levels::playAtCamera(const eng::AudioClipPtr& clip) { playClick(engine(), clip); }

// ---- flicks ----

void Levels::Begin4(int, glm::vec2 p) {
  if (!TouchArea.contains(p)) return;
  Mag = glm::vec2(0.0f);
  cancelInvoke("disabling");
}

void Levels::Moved4(int, glm::vec2 p) {
  if (!TouchArea.contains(p)) return;
  Current = p;
  if (p.x > Previous.x) {
    Right = true;
    left = false;
  } else if (p.x < Previous.x) {
    left = true;
    Right = false;
  }
  Mag = p - Previous;
  Previous = p;
}

void Levels::Stationary4(int, glm::vec2) {}

void Levels::Ended4(int, glm::vec2 p) {
  if (!TouchArea.contains(p)) return;
  if (Right && Mag.x > kFlickPixels) next();
  if (left && Mag.x < -kFlickPixels) Back();
  Mag = glm::vec2(0.0f);
  invoke("disabling", kSettleTime);
}

void Levels::Cancelled4(int fingerID, glm::vec2 p) { Ended4(fingerID, p); }
