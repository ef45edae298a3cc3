#include "scripts/race/end_point_race.h"

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "scripts/race/game_mnger.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "scripts/race/tests/level_fixture.h"

namespace {

class EndPointRaceTest : public racetest::LevelTest {
 protected:
  void SetUp() override {
    loadLevel(3, "level1");
    eng::Object& end = engine().createObject("EndPoint");
    endPoint = &end.add<EndPointRace>();
    endPoint->GM = lv.gm;
    playerBody = &bodyOf(*lv.player);
    opponentBody = &bodyOf(*lv.opponent);
    eng::Object& stray = engine().createObject("Cone");
    strayBody = &stray.add<eng::BoxCollider>();
    frames(1, racetest::kDt);
  }
  // The collider sits on a child: the tag check looks at the root.
  eng::Collider& bodyOf(eng::Object& car) { return car.createChild("Body")->add<eng::BoxCollider>(); }
  bool won() const { return GameMnger::mc; }
  bool lost() const { return GameMnger::mf; }

  EndPointRace* endPoint = nullptr;
  eng::Collider* playerBody = nullptr;
  eng::Collider* opponentBody = nullptr;
  eng::Collider* strayBody = nullptr;
};

TEST_F(EndPointRaceTest, PlayerAloneWinsOneAndAHalfSecondsLater) {
  endPoint->triggerEntered(*strayBody);  // anything else changes nothing
  endPoint->triggerEntered(*playerBody);
  runFor(1.4f);
  EXPECT_FALSE(won());
  runFor(0.2f);
  EXPECT_TRUE(won());
  EXPECT_FALSE(lost());
}

TEST_F(EndPointRaceTest, OpponentFirstMeansALoss) {
  endPoint->triggerEntered(*opponentBody);
  runFor(2.0f);
  endPoint->triggerEntered(*playerBody);
  runFor(1.4f);
  EXPECT_FALSE(lost());
  runFor(0.2f);
  EXPECT_TRUE(lost());
  EXPECT_FALSE(won());
}

TEST_F(EndPointRaceTest, OpponentArrivingDuringTheDelayLeavesTheWin) {
  endPoint->triggerEntered(*playerBody);
  runFor(0.5f);
  endPoint->triggerEntered(*opponentBody);
  runFor(1.1f);
  EXPECT_TRUE(won());
  EXPECT_FALSE(lost());
}

// Both cars cross into the end point (its near face at z = -149 on the way
// back) in one physics step: the car that crossed first inside the step
// decides, whichever entry the physics reports first (the collider made
// first); the same instant is the player's, as a dead heat. Each car's front
// reaches the line `at` seconds after the cars start.
TEST_F(EndPointRaceTest, APhotoFinishGoesToTheCarThatCrossedFirstInsideTheStep) {
  struct Case {
    const char* what;
    float playerAt, opponentAt;  // s
    bool opponentMadeFirst;
    bool win, deadHeat;
  };
  const Case cases[] = {
      {"the opponent 4 ms ahead, reported second", 0.112f, 0.108f, false, false, false},
      {"the player 4 ms ahead, reported second", 0.108f, 0.112f, true, true, false},
      {"the player 4 ms ahead, reported first", 0.108f, 0.112f, false, true, false},
      {"level", 0.11f, 0.11f, true, true, true},
  };
  constexpr float kSpeed = 40.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine().time.setTimeScale(1.0f);
    SetUp();
    playerBody->setEnabled(false);
    opponentBody->setEnabled(false);
    endPoint->object().transform.setPosition({0.0f, 0.0f, -150.0f});
    auto& box = endPoint->object().add<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = {12.0f, 4.0f, 2.0f};
    eng::Object* order[2] = {lv.player, lv.opponent};
    if (c.opponentMadeFirst) std::swap(order[0], order[1]);
    for (eng::Object* car : order) bodyOf(*car);
    for (eng::Object* car : {lv.player, lv.opponent}) {
      const float at = car == lv.player ? c.playerAt : c.opponentAt;
      car->transform.setPosition({car->transform.position().x, 0.0f, -149.0f + 0.5f + kSpeed * at});
      auto& rb = car->add<eng::Rigidbody>();
      rb.useGravity = false;
      rb.setVelocity({0.0f, 0.0f, -kSpeed});
    }
    const long before = eng::PhysicsWorld::of(engine()).steps();
    runFor(0.2f);
    EXPECT_GT(eng::PhysicsWorld::of(engine()).steps(), before);
    runFor(1.6f);
    EXPECT_EQ(won(), c.win);
    EXPECT_EQ(lost(), !c.win);
    EXPECT_EQ(endPoint->deadHeat(), c.deadHeat);
  }
}

}  // namespace
