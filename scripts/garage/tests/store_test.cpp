#include "scripts/garage/store.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/testing.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scripts/race/game_mnger.h"
#include "scripts/state/roster.h"
#include "scripts/state/keys.h"
#include "scripts/state/scenes.h"

namespace {

constexpr float kDt = 1.0f / 64.0f;
constexpr int kCars = roster::kCarCount;

// Camera viewpoint of car j: far apart, so a jump is plain to see.
glm::vec3 viewpoint(int j) { return {10.0f * static_cast<float>(j), 2.0f, -7.0f}; }
glm::vec3 viewAngles(int j) { return {10.0f, j == 9 ? 350.0f : 5.0f * static_cast<float>(j), 0.0f}; }

// A garage with plain objects in the Store's places, and empty scenes to leave to.
class StoreTest : public eng::EngineTest {
 protected:
  StoreTest() {
    eng::Prefs::setCurrent(&prefs);
    for (auto [index, name] : {std::pair{scenes::kMenuIndex, scenes::kMenu},
                               std::pair{scenes::kLevelsIndex, scenes::kLevels},
                               std::pair{scenes::levelIndex(4), std::string_view("level4")}})
      engine().scenes.add(index, std::string(name), [](eng::Engine&) {});
    engine().scenes.add(scenes::kStoreIndex, std::string(scenes::kStore), [this](eng::Engine& e) { build(e); });
  }
  ~StoreTest() override {
    engine_.reset();
    eng::Prefs::setCurrent(nullptr);
  }

  void build(eng::Engine& e) {
    auto object = [&](const std::string& name, bool active) {
      eng::Object& o = e.createObject(name);
      o.setActive(active);
      return &o;
    };
    eng::Object& host = e.createObject("Store");
    store = &host.add<Store>();
    cars.clear();
    prices.clear();
    stats.clear();
    for (int j = 0; j < kCars; ++j) {
      cars.push_back(object("Car" + std::to_string(j), true));
      prices.push_back(object("Price" + std::to_string(j), true));
      stats.push_back(object("Stats" + std::to_string(j), true));
      store->cars.emplace_back(cars.back());
      store->Prices.emplace_back(prices.back());
      store->stats.emplace_back(stats.back());
      store->carPositions.push_back(viewpoint(j));
      store->CarEularAngle.push_back(viewAngles(j));
    }
    cam = object("Cam", true);
    store->Cam = cam;
    previousButton = object("PreviousCar", true);
    nextButton = object("NextCar", true);
    store->PreviousCar = previousButton;
    store->NextCar = nextButton;
    eng::Object* start = object("Start", true);
    store->startButton = &start->add<eng::Button>();
    face = &start->add<eng::Image>();
    store->play = playSprite;
    store->Purchase = purchaseSprite;
    dialog = object("InappDialog", false);
    store->InappDialog = dialog;
    storeUI = object("StoreUI", true);
    store->storeUI = storeUI;
    cashLabel = &object("Cash", true)->add<eng::Text>();
    store->cash = cashLabel;
    if (withMusic) {
      store->music = [](eng::Object& root) {
        root.tag = "music";
        root.name = "Music";
      };
    }
  }

  void openGarage() {
    engine().loadNow(scenes::kStoreIndex);
    frames(1, kDt);
  }
  void pressBack() {
    eng::Input::of(engine()).keyEvent(eng::Key::Escape, true);
    eng::Input::of(engine()).keyEvent(eng::Key::Escape, false);
    frames(1, kDt);
  }
  void pressPad(eng::PadButton b) {
    eng::Input::of(engine()).padButtonEvent(0, b, true);
    eng::Input::of(engine()).padButtonEvent(0, b, false);
    frames(1, kDt);
  }
  std::vector<int> activeCars() const {
    std::vector<int> on;
    for (int j = 0; j < kCars; ++j)
      if (cars[j]->activeSelf()) on.push_back(j);
    return on;
  }
  int shownPrice() const {
    int shown = -1;
    for (int j = 0; j < kCars; ++j)
      if (prices[j]->activeSelf()) shown = j;
    return shown;
  }
  bool playFace() const { return face->sprite == playSprite; }
  bool purchaseFace() const { return face->sprite == purchaseSprite; }
  void own(int j) { prefs.setInt(roster::kCars[j].key, 1); }
  void browseTo(int j) {
    while (store->shownIndex() != j) store->next();
  }

  eng::Prefs prefs;  // in memory
  eng::SpritePtr playSprite = eng::makeSprite("play", nullptr);
  eng::SpritePtr purchaseSprite = eng::makeSprite("Purchase", nullptr);
  bool withMusic = false;
  Store* store = nullptr;
  std::vector<eng::Object*> cars, prices, stats;
  eng::Object *cam = nullptr, *previousButton = nullptr, *nextButton = nullptr, *dialog = nullptr,
              *storeUI = nullptr;
  eng::Image* face = nullptr;
  eng::Text* cashLabel = nullptr;
};

TEST_F(StoreTest, AFreshStoreShowsTheFirstCarWithThePlayFaceAndWritesNothing) {
  openGarage();
  EXPECT_EQ(store->shownIndex(), 0);
  EXPECT_TRUE(playFace());
  EXPECT_EQ(activeCars(), (std::vector<int>{0, 1})) << "no wrap at the first car";
  EXPECT_EQ(shownPrice(), -1) << "the first car never shows a price";
  for (int j = 0; j < kCars; ++j) EXPECT_EQ(stats[j]->activeSelf(), j == 0) << j;
  EXPECT_FALSE(prefs.hasKey(keys::kCurrentCar));
  EXPECT_FALSE(prefs.hasKey(roster::kCars[0].key)) << "the first car's key is never written";
  EXPECT_EQ(cashLabel->text, "$ 0");
}

// The garage's first frame places the camera one viewpoint back and moves it
// 3 x dt of the way toward the car on show: never a jump.
TEST_F(StoreTest, TheCameraStartsOneViewpointBackAndGlidesIn) {
  struct Case {
    int car, from;
  };
  for (const Case c : {Case{3, 2}, Case{0, 1}}) {
    prefs.setInt(keys::kCurrentCar, c.car);
    own(3);
    openGarage();
    const glm::vec3 p = cam->transform.position();
    const glm::vec3 expected = viewpoint(c.from) + (viewpoint(c.car) - viewpoint(c.from)) * (3.0f * kDt);
    EXPECT_LT(glm::distance(p, expected), 1e-3f) << "car " << c.car;
    frames(200, kDt);
    EXPECT_LT(glm::distance(cam->transform.position(), viewpoint(c.car)), 0.01f);
    EXPECT_NEAR(cam->transform.eulerAngles().y, viewAngles(c.car).y, 0.05f);
  }
}

TEST_F(StoreTest, BrowsingWrapsRoundAndKeepsOnlyTheNeighboursOut) {
  openGarage();
  struct Case {
    bool forward;
    int shown;
    std::vector<int> out;
  };
  // From car 0: back to 9 (only 8 and 9 out), forward to 0 again, on to 1.
  const Case cases[] = {{false, 9, {8, 9}}, {true, 0, {0, 1}}, {true, 1, {0, 1, 2}}, {false, 0, {0, 1}}};
  for (const Case& c : cases) {
    c.forward ? store->next() : store->previous();
    EXPECT_EQ(store->shownIndex(), c.shown);
    EXPECT_EQ(activeCars(), c.out) << "showing " << c.shown;
    for (int j = 0; j < kCars; ++j) EXPECT_EQ(stats[j]->activeSelf(), j == c.shown);
  }
}

TEST_F(StoreTest, TheCameraGlidesTheShorterWayRoundFromTheLastCarToTheFirst) {
  prefs.setInt(keys::kCurrentCar, 9);
  own(9);
  openGarage();
  frames(300, kDt);
  store->next();  // 9 -> 0: yaw 350 -> 0 must pass 355, not 175
  frames(8, kDt);
  const float yaw = cam->transform.eulerAngles().y;
  EXPECT_TRUE(yaw > 350.0f || yaw < 1.0f) << yaw;
  frames(300, kDt);
  EXPECT_LT(glm::distance(cam->transform.position(), viewpoint(0)), 0.01f);
}

TEST_F(StoreTest, BrowsingChoosesOwnedCarsOnlyAndHidesTheArrowsForASecond) {
  own(2);
  openGarage();
  store->next();  // car 1, not owned
  EXPECT_TRUE(purchaseFace());
  EXPECT_EQ(shownPrice(), 1);
  EXPECT_FALSE(prefs.hasKey(keys::kCurrentCar));
  EXPECT_FALSE(previousButton->activeSelf());
  EXPECT_FALSE(nextButton->activeSelf());
  store->next();  // car 2, owned: chosen
  EXPECT_TRUE(playFace());
  EXPECT_EQ(shownPrice(), -1);
  EXPECT_EQ(prefs.getInt(keys::kCurrentCar), 2);
  store->next();  // car 3, not owned: the choice stays at 2
  EXPECT_EQ(prefs.getInt(keys::kCurrentCar), 2);
  frames(static_cast<int>(0.95f / kDt), kDt);
  EXPECT_FALSE(nextButton->activeSelf());
  frames(static_cast<int>(0.1f / kDt) + 1, kDt);
  EXPECT_TRUE(previousButton->activeSelf());
  EXPECT_TRUE(nextButton->activeSelf());
}

TEST_F(StoreTest, AKeyHoldingAnythingButOneIsNotOwned) {
  prefs.setInt(roster::kCars[4].key, 2);  // never written by the game; not owned, and no price either
  openGarage();
  browseTo(4);
  EXPECT_TRUE(purchaseFace());
  EXPECT_EQ(shownPrice(), -1);
  EXPECT_FALSE(prefs.hasKey(keys::kCurrentCar));
}

TEST_F(StoreTest, BuyingSpendsExactlyThePriceOrOpensTheDialogAndWritesNothing) {
  struct Case {
    int car;
    int cash;
    bool buys;
  };
  // Each case a different car, so one case's purchase cannot help another.
  const Case cases[] = {
      {1, 25000, true},    // exactly the price: bought, 0 left
      {2, 47999, false},   // one short
      {9, 255000, true},   // the dearest car
      {8, 209999, false},
      {5, 500000, true},   // change left over
  };
  for (const Case& c : cases) {
    prefs.setInt(keys::kCash, c.cash);
    openGarage();
    browseTo(c.car);
    ASSERT_TRUE(purchaseFace());
    const int chosenBefore = prefs.getInt(keys::kCurrentCar, -1);
    store->load();
    const int price = roster::kCars[c.car].price;
    if (c.buys) {
      EXPECT_EQ(prefs.getInt(roster::kCars[c.car].key), 1) << c.car;
      EXPECT_EQ(prefs.getInt(keys::kCurrentCar), c.car);
      EXPECT_EQ(prefs.getInt(keys::kCash), c.cash - price);
      EXPECT_TRUE(playFace());
      EXPECT_EQ(shownPrice(), -1);
      EXPECT_FALSE(dialog->activeSelf());
      EXPECT_FALSE(engine().scenes.loadPending()) << "a purchase does not leave the garage";
    } else {
      EXPECT_FALSE(prefs.hasKey(roster::kCars[c.car].key)) << c.car;
      EXPECT_EQ(prefs.getInt(keys::kCurrentCar, -1), chosenBefore);
      EXPECT_EQ(prefs.getInt(keys::kCash), c.cash);
      EXPECT_TRUE(purchaseFace());
      EXPECT_EQ(shownPrice(), c.car);
      EXPECT_TRUE(dialog->activeSelf());
      EXPECT_FALSE(storeUI->activeSelf());
      store->cloaseInapp();
      EXPECT_FALSE(dialog->activeSelf());
      EXPECT_TRUE(storeUI->activeSelf());
    }
  }
}

TEST_F(StoreTest, BuyingTheFirstCarDoesNothing) {
  prefs.setInt(keys::kCash, 1000);
  openGarage();
  store->buy();
  EXPECT_EQ(prefs.getInt(keys::kCash), 1000);
  EXPECT_FALSE(prefs.hasKey(keys::kCurrentCar));
  EXPECT_FALSE(dialog->activeSelf());
}

TEST_F(StoreTest, PlayGoesToTheLevelSelectOrBackToTheLevelItCameFrom) {
  struct Case {
    int checker;
    int loads;
  };
  for (const Case& c : {Case{0, scenes::kLevelsIndex}, Case{scenes::levelIndex(4), scenes::levelIndex(4)}}) {
    GameMnger::carLevelchecher = c.checker;
    openGarage();
    store->load();
    frames(1, kDt);
    EXPECT_EQ(engine().scenes.activeIndex(), c.loads) << "carLevelchecher " << c.checker;
  }
}

TEST_F(StoreTest, TheReturnPathSurvivesATripToTheMenuAndBack) {
  GameMnger::carLevelchecher = scenes::levelIndex(4);
  openGarage();
  pressBack();  // to the menu
  frames(1, kDt);
  ASSERT_EQ(engine().scenes.activeName(), "menu");
  openGarage();
  store->load();
  frames(1, kDt);
  EXPECT_EQ(engine().scenes.activeName(), "level4");
}

TEST_F(StoreTest, TheBackKeyClosesTheDialogFirstThenLeavesForTheMenu) {
  openGarage();
  store->next();
  store->load();  // no cash: the dialog
  ASSERT_TRUE(dialog->activeSelf());
  pressBack();
  EXPECT_FALSE(dialog->activeSelf());
  EXPECT_TRUE(storeUI->activeSelf());
  frames(1, kDt);
  EXPECT_EQ(engine().scenes.activeName(), "store");
  pressBack();
  frames(1, kDt);
  EXPECT_EQ(engine().scenes.activeName(), "menu");
}

TEST_F(StoreTest, APadsBOrBackWalksBackLikeEscape) {
  for (eng::PadButton b : {eng::PadButton::B, eng::PadButton::Back}) {
    openGarage();
    store->next();
    store->load();  // no cash: the dialog
    ASSERT_TRUE(dialog->activeSelf());
    pressPad(b);
    EXPECT_FALSE(dialog->activeSelf());
    frames(1, kDt);
    EXPECT_EQ(engine().scenes.activeName(), "store");
    pressPad(b);
    frames(1, kDt);
    EXPECT_EQ(engine().scenes.activeName(), "menu");
  }
}

TEST_F(StoreTest, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
  struct Case {
    bool watched;
    int before, after;
    bool logged;
  };
  const Case cases[] = {
      {true, 100, 4100, false},
      {false, 100, 100, true},
      {true, INT_MAX - 10, INT_MAX, false},  // held at the int limit, never wrapped
  };
  int requests = 0;
  for (const Case& c : cases) {
    eng::LogCapture log;
    prefs.setInt(keys::kCash, c.before);
    openGarage();
    eng::AdService::instance().setRewardedCompletes(c.watched);
    store->OnRewarded();
    EXPECT_EQ(prefs.getInt(keys::kCash), c.before) << "the answer comes in a later frame";
    frames(1, kDt);
    EXPECT_EQ(prefs.getInt(keys::kCash), c.after);
    frames(1, kDt);
    EXPECT_EQ(cashLabel->text, "$ " + std::to_string(c.after)) << "the label follows on the next frame";
    EXPECT_EQ(log.contains("No Ads Available"), c.logged);
    EXPECT_EQ(eng::AdService::instance().rewardedRequests(), ++requests);
  }
}

TEST_F(StoreTest, AnAnswerAfterTheGarageHasGonePaysNothing) {
  prefs.setInt(keys::kCash, 10);
  openGarage();
  store->OnRewarded();
  engine().loadNow(scenes::kMenuIndex);  // gone before the answer comes
  frames(2, kDt);
  ASSERT_EQ(engine().scenes.activeName(), "menu");
  EXPECT_EQ(prefs.getInt(keys::kCash), 10);
}

TEST_F(StoreTest, ADamagedChoiceOutsideTheRosterShowsTheFirstCar) {
  for (int bad : {-1, 10, 42}) {
    prefs.setInt(keys::kCurrentCar, bad);
    openGarage();
    EXPECT_EQ(store->shownIndex(), 0) << bad;
    EXPECT_TRUE(playFace());
    EXPECT_EQ(activeCars(), (std::vector<int>{0, 1}));
  }
}

TEST_F(StoreTest, TheMusicObjectIsMadeOnceAndKeptAcrossLoads) {
  withMusic = true;
  openGarage();
  ASSERT_EQ(engine().findAllWithTag("music").size(), 1u);
  eng::Ref<eng::Object> music(engine().findWithTag("music"));
  store->backLevel();
  frames(1, kDt);
  EXPECT_TRUE(music) << "it survives the load";
  openGarage();
  EXPECT_EQ(engine().findAllWithTag("music").size(), 1u) << "an existing one is kept, not doubled";
  EXPECT_EQ(engine().findWithTag("music"), music.get());
}

// The automation script and the scene reach the per-car lists by the game's
// names with an index; each name must land on its own entry, not a neighbour's.
TEST_F(StoreTest, ThePerCarListsAnswerToTheirNamesByIndex) {
  openGarage();
  struct Case {
    std::string name;
    eng::Object* expected;
  };
  for (const Case& c : {Case{"cars[0]", cars[0]}, Case{"cars[9]", cars[9]}, Case{"Prices[4]", prices[4]},
                        Case{"stats[7]", stats[7]}}) {
    auto ref = eng::findField(*store, c.name);
    ASSERT_TRUE(ref) << c.name;
    const eng::Value value = ref->get();
    const auto* v = std::get_if<eng::ObjectValue>(&value);
    ASSERT_TRUE(v) << c.name;
    EXPECT_EQ(v->object.lock().get(), c.expected) << c.name;
  }
  for (int j : {0, 3, 9}) {
    auto position = eng::findField(*store, "carPositions[" + std::to_string(j) + "]");
    auto angles = eng::findField(*store, "CarEularAngle[" + std::to_string(j) + "]");
    ASSERT_TRUE(position && angles) << j;
    EXPECT_EQ(eng::toString(position->get()), eng::toString(eng::Value{viewpoint(j)})) << j;
    EXPECT_EQ(eng::toString(angles->get()), eng::toString(eng::Value{viewAngles(j)})) << j;
  }
  EXPECT_FALSE(eng::findField(*store, "cars[10]")) << "the roster has ten cars";
}

// The script sets the car on show to a roster index only, as browsing keeps it.
TEST_F(StoreTest, TheScriptSetsTheCarOnShowOnlyWithinTheRoster) {
  openGarage();
  struct Case {
    int value;
    bool taken;
  };
  for (Case c : {Case{9, true}, Case{0, true}, Case{10, false}, Case{-1, false}, Case{12, false}}) {
    SCOPED_TRACE(c.value);
    auto ref = eng::findField(*store, "i");
    ASSERT_TRUE(ref && ref->set);
    const int before = std::get<int>(ref->get());
    EXPECT_EQ(ref->set(eng::Value{c.value}), c.taken);
    EXPECT_EQ(std::get<int>(ref->get()), c.taken ? c.value : before);
    store->next();  // browsing from there stays on the roster
    const int now = std::get<int>(ref->get());
    EXPECT_GE(now, 0);
    EXPECT_LT(now, 10);
  }
}

}  // namespace
