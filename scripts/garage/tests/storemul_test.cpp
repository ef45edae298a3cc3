/*
 * Drives the two-player garage through a scene put together in code. Loading the storemul scene
 * runs build(), which makes the objects, hands them to the Storemul behaviour and keeps pointers
 * to them in g. A test first writes the names, cash and owned cars it needs, then calls open(),
 * works the store through its public methods or the back key, and compares stored values, active
 * flags and texts. The order matters where a test seeds values, because the garage reads state as
 * it opens. Time advances by counted frames of fixed length, so camera and arrow timings repeat
 * exactly.
 */
#include "scripts/garage/storemul.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/core/describe.h"
#include "platform/core/log.h"
#include "platform/core/testing.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label3d.h"
#include "platform/ui/text.h"
#include "scripts/state/roster.h"
#include "scripts/state/keys.h"
#include "scripts/state/scenes.h"

namespace {

// A power of two, so the step is exact in binary and adding up frames brings in no rounding of its
// own.
constexpr float kDt = 1.0f / 64.0f;

// Pointers into the scene built last, none of them owned. Another scene load can leave them
// dangling, so a test reads them before leaving the garage, or after build() has filled them
// again.
struct Garage {
  Storemul* store = nullptr;
  std::vector<eng::Object*> cars, prices, stats, p1, p2, p1child, p2child;
  eng::Object *cam = nullptr, *prev = nullptr, *next = nullptr, *dialog = nullptr, *ui = nullptr, *play = nullptr,
              *loading = nullptr;
  eng::Image* face = nullptr;
  eng::Object* selector = nullptr;
  eng::Text *cash = nullptr, *prompt1 = nullptr, *prompt2 = nullptr;
};

// The scene builder captures this fixture, so each load of the garage refills g, and the stored
// values in prefs carry over from one load to the next.
class StoremulTest : public eng::EngineTest {
 protected:
  StoremulTest() {
    eng::Prefs::setCurrent(&prefs);
    engine().scenes.add(scenes::kMenuIndex, std::string(scenes::kMenu), [](eng::Engine&) {});
    engine().scenes.add(scenes::kLevel11Index, std::string(scenes::kLevel11), [](eng::Engine&) {});
    engine().scenes.add(scenes::kStoreMulIndex, std::string(scenes::kStoreMul), [this](eng::Engine& e) { build(e); });
  }
  ~StoremulTest() override {
    // Members of this class are destroyed before those of the base, so the engine has to go here,
    // while prefs, g and the two faces still exist. The current store is cleared after it for the
    // same reason.
    engine_.reset();
    eng::Prefs::setCurrent(nullptr);
  }

  void build(eng::Engine& e) {
    // Without this reset a second load in one test would append ten more cars to the vectors, and
    // index 0 would still name an object of the old scene.
    g = Garage{};
    auto object = [&](const std::string& name, bool active) {
      eng::Object& o = e.createObject(name);
      o.setActive(active);
      return &o;
    };
    // Starts hidden and with a dummy text, so a visible marker or a player's name on it can only
    // have come from the store.
    auto marker = [&](const std::string& name) {
      eng::Object* o = object(name, false);
      o->add<eng::Label3D>().text = "marker";
      return o;
    };
    Storemul& s = e.createObject("Store").add<Storemul>();
    for (int k = 0; k < roster::kCarCount; ++k) {
      const std::string n = std::to_string(k);
      g.cars.push_back(object("Car" + n, true));
      g.prices.push_back(object("Price" + n, true));
      g.stats.push_back(object("Stats" + n, true));
      g.p1.push_back(marker("P1Marker" + n));
      g.p2.push_back(marker("P2Marker" + n));
      g.p1child.push_back(marker("P1Label" + n));
      g.p2child.push_back(marker("P2Label" + n));
      s.cars.push_back(g.cars.back());
      s.Prices.push_back(g.prices.back());
      s.stats.push_back(g.stats.back());
      s.p1.push_back(g.p1.back());
      s.p2.push_back(g.p2.back());
      s.p1child.push_back(g.p1child.back());
      s.p2child.push_back(g.p2child.back());
      // The x coordinate tells the viewpoint: 40 is car 4, 50 is car 5, and a value between them
      // is a camera on its way.
      s.carPositions.push_back({10.0f * k, 2.0f, -5.0f});
      // Yaw climbs by 20 degrees a car, except that car 9 has 350 instead of 180. Stepping back
      // from car 0 to car 9 therefore crosses the 0/360 seam.
      s.CarEularAngle.push_back({10.0f, k == 9 ? 350.0f : 20.0f * k, 0.0f});
    }
    g.cam = object("Cam", true);
    g.prev = object("Previous", true);
    g.next = object("Next", true);
    g.selector = object("Selector", true);
    g.face = &g.selector->add<eng::Image>();
    g.dialog = object("Inapp", false);
    g.ui = object("StoreUI", true);
    g.cash = &object("Cash", true)->add<eng::Text>();
    g.prompt1 = &object("Prompt1", false)->add<eng::Text>();
    g.prompt2 = &object("Prompt2", false)->add<eng::Text>();
    g.play = object("Play", false);
    g.loading = object("Loading", false);
    s.Cam = g.cam;
    s.PreviousCar = g.prev;
    s.NextCar = g.next;
    // The button shares its object with the image in g.face, which is where the tests look for the
    // face the store has put up.
    s.PlayerSelector = &g.selector->add<eng::Button>();
    s.Select = selectFace;
    s.Purchase = purchaseFace;
    s.InappDialog = g.dialog;
    s.cash = g.cash;
    s.storeUI = g.ui;
    // Stands in for real music: the tag is all the music test counts.
    s.music = [](eng::Object& o) { o.tag = "music"; };
    s.selectplayer1 = g.prompt1;
    s.selectplayer2 = g.prompt2;
    s.Play = g.play;
    s.LoadingScreen = g.loading;
    g.store = &s;
  }
  // The frame after the load lets the store take its first update; the expectations that follow
  // describe the garage at that point.
  void open() {
    engine().loadNow(scenes::kStoreMulIndex);
    frames(1, kDt);
  }
  void pressBack() {
    // Down in one frame, up in the next, as a finger on a key does.
    eng::Input::of(engine()).keyEvent(eng::Key::Escape, true);
    frames(1, kDt);
    eng::Input::of(engine()).keyEvent(eng::Key::Escape, false);
    frames(1, kDt);
  }
  // Rounds to the nearest whole frame: 1.05 s is 67.2 steps and runs 67 frames, 0.1 s is 6.4 steps
  // and runs 6.
  void runFor(float seconds) { frames(static_cast<int>(seconds / kDt + 0.5f), kDt); }
  // Compares the sprite pointers, not their names, so it holds just for the object given to the
  // store as Select.
  bool showsSelect() const { return g.face->sprite == selectFace; }
  static std::string label(eng::Object* o) { return o->get<eng::Label3D>()->text; }

  eng::Prefs prefs;
  Garage g;
  eng::SpritePtr selectFace = std::make_shared<eng::Sprite>(eng::Sprite{"Select", nullptr});
  eng::SpritePtr purchaseFace = std::make_shared<eng::Sprite>(eng::Sprite{"Purchase", nullptr});
};

TEST_F(StoremulTest, PromptsFrameEachPlayersNameEvenAnEmptyOne) {
  struct Case {
    bool stored;
    std::string p1, p2;
    std::string shown1;  // a stored name over the menu's ten letters is shown cut
  };
  const std::string longName(120, 'Z');
  for (const Case& c : {Case{true, "Ann", "Bob", "Ann"}, Case{false, "", "", ""},
                        Case{true, longName, "", longName.substr(0, 10)}}) {
    SCOPED_TRACE(c.p1 + "/" + c.p2);
    // This store lives for one pass of the loop while the current-store pointer refers to it, so
    // the pass must put the fixture's store back before it ends.
    eng::Prefs empty;  // each case on a store of its own
    eng::Prefs::setCurrent(&empty);
    if (c.stored) {
      empty.setString(keys::kP1, c.p1);
      empty.setString(keys::kP2, c.p2);
    }
    open();
    EXPECT_TRUE(g.prompt1->object().activeSelf());
    EXPECT_EQ(g.prompt1->text, "select   " + c.shown1 + "   car");
    EXPECT_FALSE(g.prompt2->object().activeSelf());
    g.store->load();  // car 0 is owned: player 1 chooses it
    EXPECT_FALSE(g.prompt1->object().activeSelf());
    EXPECT_TRUE(g.prompt2->object().activeSelf());
    // Compared uncut, which works because every second name in the table is shorter than ten
    // letters. An empty name leaves the two groups of three spaces side by side.
    EXPECT_EQ(g.prompt2->text, "select   " + c.p2 + "   car");
    EXPECT_EQ(label(g.p1[0]), c.shown1);
    EXPECT_EQ(label(g.p1child[0]), c.shown1);
    // Leaves the garage while the case's own store is still current, so nothing in that scene
    // outlives the store it was opened on.
    engine().loadNow(scenes::kMenuIndex);
    eng::Prefs::setCurrent(&prefs);
  }
}

// The road of the two-player garage: player 1 takes the first car, player 2
// buys the second with exactly its price, then must press again to choose it.
TEST_F(StoremulTest, PlayersChooseInTurnAndAPurchaseIsNotAChoice) {
  prefs.setString(keys::kP1, "Ann");
  prefs.setString(keys::kP2, "Bob");
  prefs.setInt(keys::kCash, 25000);
  // A leftover choice that differs from the car about to be bought; if the purchase also chose,
  // this 4 would turn into 1.
  prefs.setInt(keys::kP2Car, 4);
  open();
  EXPECT_TRUE(showsSelect());
  g.store->load();
  // The default of -1 separates a stored car 0 from a key that was never written.
  EXPECT_EQ(prefs.getInt(keys::kP1Car, -1), 0);
  EXPECT_TRUE(g.p1[0]->activeSelf());
  EXPECT_EQ(g.store->selectionnumber, 1);

  g.store->next();
  EXPECT_FALSE(showsSelect());
  EXPECT_TRUE(g.prices[1]->activeSelf());
  EXPECT_EQ(prefs.getInt(keys::kCurrentCar, -1), -1);  // browsing onto an unowned car chooses nothing
  g.store->load();  // buys
  EXPECT_EQ(prefs.getInt(keys::kCash), 0);
  EXPECT_EQ(prefs.getInt("skyline"), 1);
  EXPECT_EQ(prefs.getInt(keys::kCurrentCar), 1);
  EXPECT_FALSE(g.prices[1]->activeSelf());
  EXPECT_TRUE(showsSelect());
  EXPECT_EQ(g.store->selectionnumber, 1);
  EXPECT_EQ(prefs.getInt(keys::kP2Car), 4);  // not chosen yet

  g.store->load();  // chooses
  EXPECT_EQ(prefs.getInt(keys::kP2Car), 1);
  EXPECT_TRUE(g.p2[1]->activeSelf());
  EXPECT_EQ(label(g.p2[1]), "Bob");
  EXPECT_EQ(label(g.p2child[1]), "Bob");
  EXPECT_FALSE(g.prompt2->object().activeSelf());
  EXPECT_FALSE(g.selector->activeSelf());
  EXPECT_TRUE(g.play->activeSelf());

  // Calls the choosing step directly. The counter still moves on to 3, but neither player's stored
  // car may follow it.
  g.store->selection();  // a third press changes nothing
  EXPECT_EQ(g.store->selectionnumber, 3);
  EXPECT_EQ(prefs.getInt(keys::kP1Car), 0);
  EXPECT_EQ(prefs.getInt(keys::kP2Car), 1);

  g.store->next();  // browsing still works; the choices stay
  EXPECT_EQ(g.store->shownIndex(), 2);
  EXPECT_EQ(prefs.getInt(keys::kP2Car), 1);

  g.store->Playgame();
  EXPECT_TRUE(g.loading->activeSelf());
  ASSERT_TRUE(g.store->loading());
  // The level arrives some frames after Playgame(); the limit of ten makes a load that never ends
  // fail the test instead of hanging it.
  for (int k = 0; k < 10 && engine().scenes.activeName() != "level11"; ++k) frames(1, kDt);
  EXPECT_EQ(engine().scenes.activeName(), "level11");
}

// No browsing happens between the two presses, so both land on car 0. Each player has a separate
// marker there, and the second choice must not hide or rename the first.
TEST_F(StoremulTest, BothPlayersMayChooseTheSameCar) {
  prefs.setString(keys::kP1, "Ann");
  prefs.setString(keys::kP2, "Bob");
  open();
  g.store->load();
  g.store->load();
  EXPECT_TRUE(g.p1[0]->activeSelf());
  EXPECT_TRUE(g.p2[0]->activeSelf());
  EXPECT_EQ(label(g.p1[0]), "Ann");
  EXPECT_EQ(label(g.p2[0]), "Bob");
  EXPECT_EQ(prefs.getInt(keys::kP1Car, -1), 0);
  EXPECT_EQ(prefs.getInt(keys::kP2Car, -1), 0);
}

TEST_F(StoremulTest, ShortCashOpensTheDialogTheBackKeyClosesItThenLeaves) {
  prefs.setInt(keys::kCash, 24999);
  // An earlier choice for player 2, which must outlast both the refused purchase and leaving the
  // garage.
  prefs.setInt(keys::kP2Car, 6);
  open();
  g.store->load();  // player 1 chooses car 0
  g.store->next();
  g.store->load();  // one short of the second car
  EXPECT_TRUE(g.dialog->activeSelf());
  EXPECT_FALSE(g.ui->activeSelf());
  EXPECT_EQ(prefs.getInt(keys::kCash), 24999);
  EXPECT_EQ(prefs.getInt("skyline"), 0);
  // One press may do one thing: it closes the dialog, and the scene must still be the garage
  // afterwards.
  pressBack();
  EXPECT_FALSE(g.dialog->activeSelf());
  EXPECT_TRUE(g.ui->activeSelf());
  EXPECT_EQ(engine().scenes.activeName(), "storemul");
  pressBack();
  // Gives the requested scene change one more frame to take effect before the name is read.
  frames(1, kDt);
  EXPECT_EQ(engine().scenes.activeName(), "menu");
  EXPECT_EQ(prefs.getInt(keys::kP1Car, -1), 0);
  EXPECT_EQ(prefs.getInt(keys::kP2Car), 6);  // the old choice stays
}

TEST_F(StoremulTest, BrowsingWrapsShowsNeighboursAndTheCameraGlidesFromThePreviousViewpoint) {
  // Makes car 5 an owned one, so the garage can open on it without showing a price.
  prefs.setInt("dodge", 1);
  prefs.setInt(keys::kCurrentCar, 5);
  open();
  EXPECT_EQ(g.store->shownIndex(), 5);
  for (int k = 0; k < roster::kCarCount; ++k) {
    EXPECT_EQ(g.cars[k]->activeSelf(), k >= 4 && k <= 6) << k;
    EXPECT_EQ(g.stats[k]->activeSelf(), k == 5) << k;
    EXPECT_FALSE(g.prices[k]->activeSelf()) << k;  // the sixth car is owned
  }
  // One frame in, the camera has left viewpoint 4 toward viewpoint 5.
  const float x = g.cam->transform.position().x;
  EXPECT_GT(x, 40.0f);
  EXPECT_LT(x, 41.0f);
  runFor(4.0f);
  EXPECT_NEAR(g.cam->transform.position().x, 50.0f, 0.01f);
  EXPECT_EQ(g.cash->text, "$ 0");

  g.store->previous();
  EXPECT_FALSE(g.prev->activeSelf());
  EXPECT_FALSE(g.next->activeSelf());
  EXPECT_EQ(prefs.getInt(keys::kCurrentCar), 5);  // car 4 is not owned
  // The arrows hide while the camera travels and must be back after these 67 frames, about 1.047
  // s.
  runFor(1.05f);
  EXPECT_TRUE(g.prev->activeSelf());
  EXPECT_TRUE(g.next->activeSelf());

  // Four steps from car 4 reach car 0. Cars 3, 2 and 1 are not owned, so the current car changes
  // from 5 only on arrival.
  for (int k = 0; k < 4; ++k) g.store->previous();
  EXPECT_EQ(g.store->shownIndex(), 0);
  EXPECT_EQ(prefs.getInt(keys::kCurrentCar), 0);
  runFor(4.0f);
  // The turn checked below means something only from a settled yaw of 0, so the test stops here if
  // the camera is elsewhere.
  ASSERT_NEAR(g.cam->transform.eulerAngles().y, 0.0f, 0.05f);
  g.store->previous();
  EXPECT_EQ(g.store->shownIndex(), 9);
  EXPECT_TRUE(g.cars[8]->activeSelf());
  // Browsing wraps but the neighbours do not: at car 9 just car 8 stands beside it, and car 0 is
  // hidden.
  EXPECT_FALSE(g.cars[0]->activeSelf());
  // From 0 degrees to 350 the camera turns the short way, through 355.
  runFor(0.1f);
  // After 6 frames the short way gives a yaw between 350 and 360, whereas the long way would still
  // be climbing from 0.
  const float y = g.cam->transform.eulerAngles().y;
  EXPECT_GT(y, 350.0f);
  EXPECT_LT(y, 359.9f);
  g.store->next();
  EXPECT_EQ(g.store->shownIndex(), 0);
}

TEST_F(StoremulTest, MakesTheMusicOnlyWhenNonePlays) {
  open();
  EXPECT_EQ(engine().findAllWithTag("music").size(), 1u);
  // Builds a second store in the same engine, which has to find the tagged object already there
  // and make no other.
  engine().loadNow(scenes::kStoreMulIndex);
  frames(1, kDt);
  EXPECT_EQ(engine().findAllWithTag("music").size(), 1u);  // the first survived the load
}

// The script reaches the faces and the viewpoints by the game's names, each
// name on its own entry; the face field follows the button as it changes.
TEST_F(StoremulTest, TheFacesAndViewpointsAnswerToTheirNames) {
  open();
  // Looks the field up by name and returns its printed value; an unknown name gives a text of its
  // own, so it cannot pass for an empty value.
  auto read = [this](const std::string& name) {
    auto ref = eng::findField(*g.store, name);
    return ref ? eng::toString(ref->get()) : std::string("no such field");
  };
  EXPECT_EQ(read("Select"), "Select");
  EXPECT_EQ(read("Purchase"), "Purchase");
  EXPECT_EQ(read("carPositions[3]"), eng::toString(eng::Value{glm::vec3{30.0f, 2.0f, -5.0f}}));
  EXPECT_EQ(read("CarEularAngle[9]"), eng::toString(eng::Value{glm::vec3{10.0f, 350.0f, 0.0f}}));
  EXPECT_EQ(read("face"), "Select");
  g.store->next();  // car 1, not owned
  EXPECT_EQ(read("face"), "Purchase");
}

}  // namespace
