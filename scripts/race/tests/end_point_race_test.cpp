#include "scripts/race/end_point_race.h"

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "scripts/race/game_mnger.h"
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

}  // namespace
