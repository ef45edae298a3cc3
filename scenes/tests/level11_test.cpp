// The two-player level as a whole: both rosters in the scene, each player's
// controls (touch, keys, pads) shifting only that player's car, and a race
// raced by the bot for both players.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/testing.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/label3d.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/rpm_dashboard.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_controls.h"
#include "scenes/level11_scene.h"
#include "scripts/multiplayer/car_selectoremul.h"
#include "scripts/multiplayer/game_mngermul.h"
#include "scripts/race/auto_race.h"
#include "scripts/state/keys.h"
#include "scripts/state/roster.h"
#include "scripts/state/scenes.h"
#include "tools/race_bot.h"

namespace {

class TwoPlayerLevel : public eng::EngineTest {
 protected:
  TwoPlayerLevel() {
    eng::Prefs::setCurrent(&store_);
    registerLevel11(engine());
    store_.setString(keys::kP1, "Ann");
    store_.setString(keys::kP2, "Bob");
  }
  ~TwoPlayerLevel() override {
    engine_.reset();
    eng::Prefs::setCurrent(nullptr);
  }

  void load(int p1car, int p2car) {
    store_.setInt(keys::kP1Car, p1car);
    store_.setInt(keys::kP2Car, p2car);
    engine().loadNow(scenes::kLevel11Index);
    frames(1);
  }
  // Skips the intro and runs to the start of the race.
  void toTheStart() {
    manager()->skiped();
    for (int i = 0; i < 60 * 6 && !AutoRace::st; ++i) frames(1);
    ASSERT_TRUE(AutoRace::st);
  }
  GameMngermul* manager() { return engine().findObjectOfType<GameMngermul>(); }
  eng::VehicleController& car(int player) {
    return *engine().findWithTag(player == 1 ? "Player" : "player1")->get<eng::VehicleController>();
  }
  // Runs until neither car is changing gear, with the revs up a little.
  void settle() {
    for (int i = 0; i < 120 && (car(1).isShifting || car(2).isShifting || i < 30); ++i) frames(1);
  }
  glm::vec2 centreOf(const std::string& path) {
    eng::Object* o = engine().findPath(path);
    EXPECT_NE(o, nullptr) << path;
    auto r = o ? eng::Ui::of(engine()).rectOf(*o) : std::nullopt;
    return r ? eng::Input::of(engine()).fromTopLeft(r->screenCenter()) : glm::vec2(-1.0f);
  }

  eng::Prefs store_;
};

TEST_F(TwoPlayerLevel, HoldsBothRostersWithTheChosenCarsActiveAndNamed) {
  load(3, 7);
  auto* chooser = engine().findObjectOfType<carselectoremul>();
  ASSERT_NE(chooser, nullptr);
  ASSERT_EQ(chooser->carsp1.size(), static_cast<size_t>(roster::kCarCount));
  ASSERT_EQ(chooser->carsp2.size(), static_cast<size_t>(roster::kCarCount));
  for (int i = 0; i < roster::kCarCount; ++i) {
    eng::Object* a = chooser->carsp1[i].get();
    eng::Object* b = chooser->carsp2[i].get();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->tag, "Player");
    EXPECT_EQ(b->tag, "player1");
    EXPECT_FALSE(a->get<eng::VehicleController>()->secondPlayer);
    EXPECT_TRUE(b->get<eng::VehicleController>()->secondPlayer);
    EXPECT_EQ(a->activeSelf(), i == 3);
    EXPECT_EQ(b->activeSelf(), i == 7);
  }
  EXPECT_EQ(manager()->Opponent.get(), chooser->carsp2[7].get());
  EXPECT_EQ(manager()->Player.get(), chooser->carsp1[3].get());
  EXPECT_EQ(chooser->carsp1[3]->child("NameLabel")->get<eng::Label3D>()->text, "Ann");
  EXPECT_EQ(chooser->carsp2[7]->child("NameLabel")->get<eng::Label3D>()->text, "Bob");
  EXPECT_EQ(manager()->player1name->text, "Ann");
  EXPECT_EQ(manager()->player2name->text, "Bob");
  // The first player on the left, as the first player's controls.
  EXPECT_LT(chooser->carsp1[3]->transform.position().x, chooser->carsp2[7]->transform.position().x);
  auto* dash = engine().findObjectOfType<eng::RpmDashboard>();
  ASSERT_NE(dash, nullptr);
  EXPECT_TRUE(dash->needle && dash->needle2 && dash->needle.get() != dash->needle2.get());
}

// Two fingers land on the two gear-up controls in the same frame: each car
// changes up once, and neither answers the other player's control.
TEST_F(TwoPlayerLevel, EachGearUpControlShiftsOnlyItsOwnCarAlsoBothAtOnce) {
  load(0, 0);
  toTheStart();
  settle();
  eng::Input& in = eng::Input::of(engine());
  const glm::vec2 left = centreOf("Canvas/GamePlayUI/P1GearUp");
  const glm::vec2 right = centreOf("Canvas/GamePlayUI/P2GearUp");
  ASSERT_LT(left.x, right.x);

  int g1 = car(1).gear, g2 = car(2).gear;
  in.touchEvent(1, eng::TouchPhase::Began, left);
  in.touchEvent(2, eng::TouchPhase::Began, right);
  frames(1);
  EXPECT_EQ(car(1).gear, g1 + 1);
  EXPECT_EQ(car(2).gear, g2 + 1);
  in.touchEvent(1, eng::TouchPhase::Ended, left);
  in.touchEvent(2, eng::TouchPhase::Ended, right);
  frames(1);
  settle();

  g1 = car(1).gear, g2 = car(2).gear;
  in.touchEvent(3, eng::TouchPhase::Began, right);
  frames(1);
  in.touchEvent(3, eng::TouchPhase::Ended, right);
  frames(1);
  EXPECT_EQ(car(1).gear, g1);
  EXPECT_EQ(car(2).gear, g2 + 1);
}

TEST_F(TwoPlayerLevel, KeysAndPadsBelongToOnePlayerEach) {
  struct Case {
    const char* what;
    eng::Key key;
    int pad;  // -1: a key
    int shifts;  // the player whose car changes up
  };
  const Case cases[] = {
      {"key A", eng::Key::A, -1, 1},
      {"key L", eng::Key::L, -1, 2},
      {"first pad's A", eng::Key::None, 0, 1},
      {"second pad's A", eng::Key::None, 1, 2},
  };
  load(0, 0);
  toTheStart();
  eng::Input& in = eng::Input::of(engine());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settle();
    const int g1 = car(1).gear, g2 = car(2).gear;
    if (c.pad < 0) {
      in.keyEvent(c.key, true);
      frames(1);
      in.keyEvent(c.key, false);
    } else {
      in.padButtonEvent(c.pad, eng::PadButton::A, true);
      frames(1);
      in.padButtonEvent(c.pad, eng::PadButton::A, false);
    }
    frames(1);
    EXPECT_EQ(car(1).gear, g1 + (c.shifts == 1 ? 1 : 0));
    EXPECT_EQ(car(2).gear, g2 + (c.shifts == 2 ? 1 : 0));
  }

  // Both in the fourth gear: each booster shows, and S and K boost one car each.
  auto press = [&](eng::Key k) {
    in.keyEvent(k, true);
    frames(1);
    in.keyEvent(k, false);
    frames(1);
  };
  for (int p : {1, 2})
    for (int k = 0; k < 6 && car(p).gear < 3; ++k) {
      settle();
      press(p == 1 ? eng::Key::A : eng::Key::L);
    }
  settle();
  auto* boost1 = engine().findPath("Canvas/GamePlayUI/P1Booster")->get<eng::BoostButton>();
  auto* boost2 = engine().findPath("Canvas/GamePlayUI/P2Booster")->get<eng::BoostButton>();
  ASSERT_TRUE(boost1->isActiveAndEnabled());
  ASSERT_TRUE(boost2->isActiveAndEnabled());
  press(eng::Key::S);
  EXPECT_EQ(boost1->boosts, 1);
  EXPECT_EQ(boost2->boosts, 0);
  press(eng::Key::K);
  EXPECT_EQ(boost1->boosts, 1);
  EXPECT_EQ(boost2->boosts, 1);
}

// Equal cars: the player who shifts in the window beats the one who sits on
// the limiter, on either side, and the panel names the winner.
TEST_F(TwoPlayerLevel, ThePerfectShifterWinsFromEitherSide) {
  for (int perfect : {1, 2}) {
    SCOPED_TRACE(perfect);
    engine().time.setTimeScale(1.0f);
    load(2, 2);
    tools::RaceBot bot;
    bot.shift = perfect == 1 ? tools::ShiftStyle::Perfect : tools::ShiftStyle::Late;
    bot.shift2 = perfect == 2 ? tools::ShiftStyle::Perfect : tools::ShiftStyle::Late;
    manager()->skiped();
    int topGear[2] = {0, 0};  // both players drive: each car goes up through the gears
    for (int i = 0; i < 60 * 60 && !GameMngermul::mc; ++i) {
      bot.beforeFrame(engine());
      frames(1);
      if (!GameMngermul::mc)
        for (int p : {1, 2}) topGear[p - 1] = std::max(topGear[p - 1], car(p).gear);
    }
    ASSERT_TRUE(GameMngermul::mc);
    EXPECT_EQ(manager()->winner, perfect);
    EXPECT_EQ(manager()->winnerName->text, perfect == 1 ? "Ann  wins" : "Bob  wins");
    EXPECT_GE(topGear[0], 3);
    EXPECT_GE(topGear[1], 3);
  }
}

}  // namespace
