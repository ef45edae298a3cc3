#include "scripts/frontend/levels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/audio/audio_source.h"
#include "platform/core/describe.h"
#include "platform/core/testing.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scripts/frontend/touch_handler.h"
#include "scripts/state/keys.h"
#include "scripts/state/scenes.h"

namespace {

using eng::TouchPhase;

constexpr int kW = 1000, kH = 500;  // the touch area: y from the top below 400

class LevelsTest : public eng::EngineTest {
 protected:
  LevelsTest() {
    eng::Prefs::setCurrent(&prefs);
    engine().app.screenWidth = kW;
    engine().app.screenHeight = kH;
    engine().scenes.add(scenes::kStoreIndex, std::string(scenes::kStore), [](eng::Engine& e) { e.createObject("Garage"); });
    engine().scenes.add(scenes::kLevelsIndex, std::string(scenes::kLevels), [this](eng::Engine& e) { build(e); });
    for (int k = 1; k <= 10; ++k)
      engine().scenes.add(scenes::levelIndex(k), scenes::levelName(k), [](eng::Engine& e) { e.createObject("Race"); });
    engine().scenes.add(scenes::kLevelTutorialIndex, std::string(scenes::kLevelTutorial),
                        [](eng::Engine& e) { e.createObject("Tutorial"); });
    for (int k = 0; k < 10; ++k) {
      auto u = std::make_shared<eng::Sprite>();
      u->name = "unlocked" + std::to_string(k);
      unlockedArt.push_back(u);
      auto l = std::make_shared<eng::Sprite>();
      l->name = "locked" + std::to_string(k);
      lockedArt.push_back(l);
    }
    scenePicture = std::make_shared<eng::Sprite>();
  }
  ~LevelsTest() override {
    engine_.reset();
    eng::Prefs::setCurrent(nullptr);
  }

  // The ring: a floor first, then card s in slot s; slot s sits at x = 100 s
  // turned s * 36 degrees. Every card starts with the scene's own picture.
  void build(eng::Engine& e) {
    eng::Object& ring = e.createObject("Ring");
    ring.createChild("Floor");
    levels = &e.createObject("Levels").add<Levels>();
    for (int s = 0; s < 10; ++s) {
      eng::Object& card = *ring.createChild("Card" + std::to_string(s));
      card.transform.setLocalPosition({100.0f * s, 10.0f, -5.0f * s});
      card.transform.setLocalEulerAngles({0.0f, 36.0f * s, 0.0f});
      auto& image = card.add<eng::Image>();
      image.sprite = scenePicture;
      levels->images[s] = &card;
      levels->img[s] = &image;
      levels->locked[s] = lockedArt[s];
      levels->Unlocked[s] = unlockedArt[s];
      cards.push_back(&card);
    }
    eng::Object& start = e.createObject("Start");
    levels->nxt = &start.add<eng::Button>();
    levels->nxt->interactable = startInteractable;
    eng::Object& loading = e.createObject("Loading");
    loading.setActive(false);
    levels->LoadingScreen = &loading;
  }

  void open() {
    cards.clear();
    engine().loadNow(scenes::kLevelsIndex);
    frames(1);
  }
  int n() const { return levels->turn(); }
  int front() const { return levels->frontCard(); }
  bool shows(int card, const std::vector<eng::SpritePtr>& art) const { return levels->img[card]->sprite == art[card]; }
  int slotOf(int card) const {
    for (int s = 0; s < 10; ++s)
      if (levels->pos[card] == levels->refPos[s]) return s;
    return -1;
  }

  // Raw touches in top-left pixels (the platform's are bottom-up).
  void touch(TouchPhase phase, glm::vec2 topLeft) {
    eng::Input::of(engine()).touchEvent(0, phase, {topLeft.x, kH - topLeft.y});
    frames(1);
  }
  // A finger that goes down at `from`, moves through `path` and lifts at the last point.
  void flick(glm::vec2 from, const std::vector<glm::vec2>& path) {
    touch(TouchPhase::Began, from);
    for (glm::vec2 p : path) touch(TouchPhase::Moved, p);
    touch(TouchPhase::Ended, path.empty() ? from : path.back());
  }

  eng::Prefs prefs;
  Levels* levels = nullptr;
  std::vector<eng::Object*> cards;
  std::vector<eng::SpritePtr> unlockedArt, lockedArt;
  eng::SpritePtr scenePicture;
  bool startInteractable = true;
};

TEST_F(LevelsTest, TheStoredUnlocksChooseThePicturesAndTheFrontCard) {
  struct Case {
    const char* what;
    int stored;  // -100: no key
    int unlockedCards;
    int n;
    int front;
  };
  const Case cases[] = {
      {"first run", -100, 1, 0, 0},
      {"one level", 1, 1, 0, 0},
      {"three levels", 3, 3, 8, 2},
      {"all ten", 10, 10, 1, 9},
      // A damaged value reads as the nearest level, and stays stored as it was.
      {"nothing unlocked (damaged)", 0, 1, 0, 0},
      {"too many (damaged)", 11, 10, 1, 9},
      {"far too many (damaged)", 1000, 10, 1, 9},
      {"negative (damaged)", -4, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Prefs fresh;
    eng::Prefs::setCurrent(&fresh);
    if (c.stored != -100) fresh.setInt(keys::kUnlockedLevel, c.stored);
    open();
    EXPECT_EQ(fresh.getInt(keys::kUnlockedLevel), c.stored == -100 ? 1 : c.stored);
    EXPECT_EQ(n(), c.n);
    EXPECT_EQ(front(), c.front);
    for (int k = 0; k < 10; ++k)
      EXPECT_TRUE(shows(k, k < c.unlockedCards ? unlockedArt : lockedArt)) << "card " << k;
    // Each card bound for its own slot.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(slotOf(k), (k + c.n) % 10) << "card " << k;
    eng::Prefs::setCurrent(&prefs);
  }
}

TEST_F(LevelsTest, ThreeLevelsPutCardNineInSlotSevenAndCardZeroInSlotEight) {
  prefs.setInt(keys::kUnlockedLevel, 3);
  open();
  EXPECT_EQ(slotOf(9), 7);
  EXPECT_EQ(slotOf(0), 8);
  EXPECT_EQ(levels->Rot[0], levels->refAng[8]);
  EXPECT_TRUE(levels->nxt->interactable);
}

TEST_F(LevelsTest, WithOneLevelTheStartControlKeepsItsSceneState) {
  startInteractable = false;
  open();
  EXPECT_FALSE(levels->nxt->interactable);
}

TEST_F(LevelsTest, TurningWrapsAndTheStartControlFollowsTheFrontCardsLock) {
  prefs.setInt(keys::kUnlockedLevel, 2);
  open();
  ASSERT_EQ(n(), 9);
  ASSERT_EQ(front(), 1);
  struct Step {
    bool forwards;  // next, else Back
    int n, front;
    bool startable;
  };
  const Step steps[] = {
      {true, 0, 0, true},    // 9 wraps to 0: level 1 in front
      {true, 1, 9, false},   // level 10, locked
      {false, 0, 0, true},
      {false, 9, 1, true},   // 0 wraps to 9: level 2
      {false, 8, 2, false},  // level 3, locked
  };
  for (const Step& s : steps) {
    s.forwards ? levels->next() : levels->Back();
    EXPECT_EQ(n(), s.n);
    EXPECT_EQ(front(), s.front);
    EXPECT_EQ(levels->nxt->interactable, s.startable) << "front " << s.front;
  }
}

TEST_F(LevelsTest, TheFrontCardIsDrawnOverItsNeighboursAndTheseOverTheRest) {
  prefs.setInt(keys::kUnlockedLevel, 4);
  open();
  for (int turn = 0; turn < 12; ++turn) {
    SCOPED_TRACE(turn);
    turn < 6 ? levels->next() : levels->Back();
    const auto& children = cards[0]->parent()->children();
    ASSERT_EQ(children.size(), 11u);
    EXPECT_EQ(children.front()->name, "Floor") << "the floor stays under every card";
    auto place = [&](int slot) {
      for (size_t i = 0; i < children.size(); ++i)
        for (int k = 0; k < 10; ++k)
          if (children[i].get() == cards[k] && slotOf(k) == slot) return static_cast<int>(i);
      return -1;
    };
    EXPECT_EQ(place(0), 10) << "front drawn last";
    for (int near : {1, 9}) {
      EXPECT_GT(place(near), place(2));
      EXPECT_GT(place(near), place(8));
    }
    for (int mid : {2, 8})
      for (int far : {3, 4, 5, 6, 7}) EXPECT_GT(place(mid), place(far));
  }
}

TEST_F(LevelsTest, AFlickIsJudgedOnItsLastStepOfMoreThanFivePixels) {
  prefs.setInt(keys::kUnlockedLevel, 10);
  open();
  struct Case {
    float lastStep;
    int turned;  // +1 next, -1 Back, 0 none
  };
  const Case cases[] = {{5.0f, 0}, {5.5f, +1}, {-5.0f, 0}, {-5.5f, -1}, {40.0f, +1}, {-40.0f, -1}, {0.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastStep);
    const int before = n();
    // A long drag the other way first: only the last step counts.
    const float dir = c.lastStep >= 0.0f ? 1.0f : -1.0f;
    flick({500, 200}, {{500 - 60 * dir, 200}, {500, 200}, {500 + c.lastStep, 200}});
    EXPECT_EQ(n(), (before + c.turned + 10) % 10);
  }
}

TEST_F(LevelsTest, ASlowDragTurnsNothing) {
  open();
  touch(TouchPhase::Began, {100, 100});
  for (float x = 104; x <= 400; x += 4) touch(TouchPhase::Moved, {x, 100});
  touch(TouchPhase::Ended, {400, 100});
  EXPECT_EQ(n(), 0);
}

TEST_F(LevelsTest, TheBottomFifthOfTheScreenTakesNoFlicks) {
  prefs.setInt(keys::kUnlockedLevel, 10);
  open();
  touch(TouchPhase::Began, {500, 200});
  touch(TouchPhase::Moved, {520, 200});
  touch(TouchPhase::Moved, {540, 200});
  // Lifted below the area: no turn, Mag kept, no settling scheduled.
  touch(TouchPhase::Ended, {600, 420});
  EXPECT_EQ(n(), 1);
  EXPECT_FLOAT_EQ(levels->Rot[0].y, levels->refAng[1].y);
  EXPECT_FALSE(levels->isInvoking("disabling")) << "the begin inside cancelled creation's; the end outside adds none";
  EXPECT_EQ(std::get<glm::vec3>(eng::findField(*levels, "Mag")->get()), glm::vec3(20.0f, 0.0f, 0.0f));
}

TEST_F(LevelsTest, TheFirstMoveOfATouchIsMeasuredFromTheLastTouchsLastMove) {
  open();
  flick({100, 100}, {{110, 100}});  // moves 110 px from (0, 0): turns
  ASSERT_EQ(n(), 1);
  // A touch far to the right that moves one pixel: its step is 491 px.
  flick({600, 100}, {{601, 100}});
  EXPECT_EQ(n(), 2);
}

TEST_F(LevelsTest, TheCardsGlideOnlyWhileAFlagIsUp) {
  prefs.setInt(keys::kUnlockedLevel, 10);
  open();
  // Creation raises both flags for 2 s: the cards glide a fifth... of the
  // way per frame at dt 1/60 (t = 5 dt).
  levels->next();
  const glm::vec3 from = cards[0]->transform.localPosition();
  const glm::vec3 to = levels->pos[0];
  ASSERT_NE(from, to);
  frames(1);
  const glm::vec3 after = cards[0]->transform.localPosition();
  EXPECT_NEAR(after.x, from.x + (to.x - from.x) * (5.0f / 60.0f), 1e-3f);
  // The y angle takes the shorter way: 36 -> 0 through 18, never through 198.
  const float y = cards[0]->transform.localEulerAngles().y;
  EXPECT_TRUE(y < 36.0f + 1e-3f && y > 0.0f) << y;

  frames(150);  // past the 2 s of creation: both flags down
  EXPECT_FALSE(levels->isInvoking("disabling"));
  levels->next();  // not shown until a movement raises a flag
  const glm::vec3 still = cards[0]->transform.localPosition();
  frames(10);
  EXPECT_EQ(cards[0]->transform.localPosition(), still);
  touch(TouchPhase::Began, {500, 100});
  touch(TouchPhase::Moved, {501, 100});
  frames(5);
  EXPECT_NE(cards[0]->transform.localPosition(), still);
}

TEST_F(LevelsTest, ATouchBeginningInTheAreaHoldsTheSettlingOff) {
  open();
  touch(TouchPhase::Began, {500, 450});  // below the area: the one of creation stays
  EXPECT_TRUE(levels->isInvoking("disabling"));
  touch(TouchPhase::Ended, {500, 450});
  touch(TouchPhase::Began, {500, 100});
  EXPECT_FALSE(levels->isInvoking("disabling"));
  frames(200);
  EXPECT_TRUE(levels->moving()) << "held while the finger is down";
  touch(TouchPhase::Ended, {500, 100});
  EXPECT_TRUE(levels->isInvoking("disabling"));
  frames(125);
  EXPECT_FALSE(levels->moving());
}

TEST_F(LevelsTest, TheFirstStartPlaysTheTutorialThenTheFrontLevel) {
  prefs.setInt(keys::kUnlockedLevel, 10);
  open();
  levels->load();
  EXPECT_TRUE(levels->LoadingScreen->activeSelf());
  EXPECT_EQ(eng::AdService::instance().interstitialRequests(), 1);
  EXPECT_EQ(prefs.getInt(keys::kFirstTime), 1);
  frames(eng::Scenes::kAsyncFrames + 2);
  EXPECT_EQ(engine().scenes.activeName(), "levelTutorial") << "whatever card is in front";

  struct Case {
    int stored, turnsBack;
    const char* scene;
  };
  // Level 10 is in front with all ten unlocked; each Back brings the card
  // one above to the front, level 10 wrapping round to level 1.
  const Case cases[] = {{10, 0, "level10"}, {10, 1, "level1"}, {10, 2, "level2"}, {1, 0, "level1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    prefs.setInt(keys::kUnlockedLevel, c.stored);
    open();
    for (int b = 0; b < c.turnsBack; ++b) levels->Back();
    levels->load();
    frames(eng::Scenes::kAsyncFrames + 2);
    EXPECT_EQ(engine().scenes.activeName(), c.scene);
    EXPECT_EQ(engine().scenes.activeIndex(), scenes::levelIndex(scenes::levelNumber(c.scene)));
  }
}

TEST_F(LevelsTest, TheLoadingScreenSeesTheLoadProgress) {
  prefs.setInt(keys::kFirstTime, 1);
  open();
  EXPECT_EQ(levels->loading(), nullptr);
  levels->load();
  ASSERT_NE(levels->loading(), nullptr);
  float last = levels->loading()->progress;
  frames(1);
  EXPECT_GT(levels->loading()->progress, last);
}

TEST_F(LevelsTest, ClicksAndSwipesPlayAtTheSoundLevel) {
  prefs.setFloat(keys::kSound, 0.25f);
  open();
  levels->click = std::make_shared<eng::AudioClip>("click", std::vector<int16_t>(100, 0));
  levels->Swipe = std::make_shared<eng::AudioClip>("swipe", std::vector<int16_t>(100, 0));
  auto played = [&](const char* name) {
    int count = 0;
    for (auto& r : engine().sceneRoots())
      if (auto* s = r->get<eng::AudioSource>(); s && s->isOneShot() && s->clip && s->clip->name() == name) {
        EXPECT_FLOAT_EQ(s->volume, 0.25f);
        ++count;
      }
    return count;
  };
  levels->next();
  levels->Back();
  EXPECT_EQ(played("swipe"), 2);
  levels->startFront(3);
  EXPECT_EQ(played("swipe"), 2) << "startFront turns in silence";
  levels->prev();
  EXPECT_EQ(played("click"), 1);
}

TEST_F(LevelsTest, TheBackKeyLeavesForTheGarageAndTheListenersGoWithTheScene) {
  open();
  TouchHandler& h = TouchHandler::SharedHandler();
  EXPECT_TRUE(TouchHandler::stimulateMouseTouches);
  EXPECT_EQ(h.onTouchesBegin.size(), 1u);
  EXPECT_EQ(h.onTouchesStationary.size(), 1u);
  eng::Input::of(engine()).keyEvent(eng::Key::Escape, true);
  frames(2);
  EXPECT_EQ(engine().scenes.activeName(), "store");
  EXPECT_TRUE(h.onTouchesBegin.empty());
  EXPECT_TRUE(h.onTouchesMoved.empty());
  EXPECT_TRUE(h.onTouchesStationary.empty());
  EXPECT_TRUE(h.onTouchesEnded.empty());
  EXPECT_TRUE(h.onTouchesCancelled.empty());
  EXPECT_EQ(&TouchHandler::SharedHandler(), &h) << "the dispatcher lives on";
}

// The automation script reads the swipe state and the dispatcher's lists by
// the game's own names.
TEST_F(LevelsTest, TheScriptSetsTheTurnOnlyToAPlaceOnTheRing) {
  open();
  struct Case {
    int value;
    bool taken;
  };
  for (const char* field : {"n", "i"})
    for (Case c : {Case{0, true}, Case{9, true}, Case{10, false}, Case{15, false}, Case{-1, false}}) {
      SCOPED_TRACE(std::string(field) + " = " + std::to_string(c.value));
      auto f = eng::findField(*levels, field);
      ASSERT_TRUE(f && f->set);
      const int before = std::get<int>(f->get());
      EXPECT_EQ(f->set(eng::Value{c.value}), c.taken);
      EXPECT_EQ(std::get<int>(f->get()), c.taken ? c.value : before);
      // The ring turns on from wherever the turn stands.
      levels->next();
      levels->Back();
      EXPECT_GE(front(), 0);
      EXPECT_LT(front(), 10);
    }
}

TEST_F(LevelsTest, TheScriptReadsTheSwipeStateAndTheListsByTheirNames) {
  open();
  flick({100, 100}, {{130, 120}, {133, 125}});
  auto vec = [&](const char* name) {
    auto f = eng::findField(*levels, name);
    return f ? std::get<glm::vec3>(f->get()) : glm::vec3(-1.0f);
  };
  EXPECT_EQ(vec("Current"), glm::vec3(133, 125, 0));
  EXPECT_EQ(vec("Previous"), glm::vec3(133, 125, 0));
  EXPECT_EQ(vec("Mag"), glm::vec3(0.0f)) << "the end clears the step";
  TouchHandler& h = TouchHandler::SharedHandler();
  struct Listener {
    void heard(int, glm::vec2) {}
  } extra;
  h.onTouchesMoved.add(TTouches(&extra, &Listener::heard));
  for (const char* list : {"onTouchesBegin", "onTouchesEnded", "onTouchesCancelled", "onTouchesStationary"}) {
    auto f = eng::findField(h, list);
    ASSERT_TRUE(f) << list;
    EXPECT_EQ(std::get<int>(f->get()), 1) << list;
  }
  auto moved = eng::findField(h, "onTouchesMoved");
  ASSERT_TRUE(moved);
  EXPECT_EQ(std::get<int>(moved->get()), 2);
  h.onTouchesMoved.remove(TTouches(&extra, &Listener::heard));

  // The per-card lists by index, as the scene and the ring's turn set them.
  levels->next();  // card 0 bound for slot 1
  EXPECT_EQ(vec("refPos[3]"), glm::vec3(300.0f, 10.0f, -15.0f));
  EXPECT_EQ(vec("pos[0]"), glm::vec3(100.0f, 10.0f, -5.0f));
  EXPECT_FLOAT_EQ(vec("Rot[9]").y, 0.0f) << "card 9 bound for the front";
  EXPECT_FLOAT_EQ(vec("refAng[2]").y, 72.0f);
  auto text = [&](const std::string& name) {
    auto f = eng::findField(*levels, name);
    return f ? std::get<std::string>(f->get()) : std::string("(none)");
  };
  EXPECT_EQ(text("locked[4]"), "locked4");
  EXPECT_EQ(text("Unlocked[7]"), "unlocked7");
  for (const char* list : {"images[5]", "img[5]"}) {
    auto f = eng::findField(*levels, list);
    ASSERT_TRUE(f) << list;
    EXPECT_EQ(std::get<eng::ObjectValue>(f->get()).object.lock().get(), cards[5]) << list;
  }
}

}  // namespace
