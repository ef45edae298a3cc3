// The drift on real cars: the vehicle package's physics swings them round
// while Drifting and OpponentDrifting work the inputs and the locks.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/testing.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scripts/race/auto_race.h"
#include "scripts/race/drifting.h"
#include "scripts/race/drifting_point.h"
#include "scripts/race/opponent_drifting.h"
#include "scripts/track/lookat.h"
#include "scripts/track/shake_screen.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kDriftPointZ = 250.0f;  // nearer than in a level: the turn is what counts here
constexpr float kPlayerLane = 2.5f;

class DriftPhysics : public eng::EngineTest {
 protected:
  eng::Object* player = nullptr;
  eng::Object* opponent = nullptr;
  Drifting* drifting = nullptr;
  OpponentDrifting* opponentDrifting = nullptr;

  eng::Object& car(eng::Engine& e, const char* name, const char* tag, float x) {
    eng::Object& c = e.createObject(name);
    c.tag = tag;
    c.transform.setPosition({x, 0.0f, 0});
    eng::VehicleController& vc = eng::addVehicle(c, eng::CarSpec{});
    vc.autoGearbox = true;  // stands in for the player's taps
    c.get<eng::Rigidbody>()->constraints = eng::kFreezePositionX | eng::kFreezeRotationY;
    c.add<AutoRace>();
    return c;
  }

  void SetUp() override {
    engine().scenes.add(3, "level1", [this](eng::Engine& e) {
      eng::Object& road = e.createObject("Road");
      road.transform.setPosition({0, -0.5f, 0});
      road.add<eng::BoxCollider>().size = {40, 1, 4000};

      player = &car(e, "PlayerCar", "Player", kPlayerLane);
      eng::Object* rig = player->createChild("CameraRig");
      rig->transform.setLocalPosition({6.1f, 1.4f, 0});
      rig->add<ShakeScreen>();
      auto& chase = player->add<lookat>();
      drifting = &player->add<Drifting>();
      drifting->cameraParent = rig;
      drifting->lkt = &chase;
      drifting->pb = player->createChild("pb");
      drifting->pf = player->createChild("pf");

      opponent = &car(e, "OpponentCar", "Opponent", -kPlayerLane);
      opponent->get<eng::VehicleController>()->opponentCar = true;
      opponentDrifting = &opponent->add<OpponentDrifting>();

      eng::Object& point = e.createObject("DriftPoint");
      point.transform.setPosition({0, 1, kDriftPointZ});
      auto& volume = point.add<eng::BoxCollider>();
      volume.isTrigger = true;
      volume.size = {12, 3, 2};
      point.add<DriftingPoint>();
    });
    engine().loadNow(3);
    engine().frame(kDt);
    AutoRace::st = true;  // the race starts
  }
  static float heading(eng::Object* c) { return c->transform.eulerAngles().y; }
  bool opponentStraight() const {
    return opponentDrifting->Drifted &&
           opponent->get<eng::Rigidbody>()->constraints == (eng::kFreezePositionX | eng::kFreezeRotationY);
  }
};

TEST_F(DriftPhysics, BothCarsSwingRoundAndRaceBackHeldAtOneEighty) {
  // Out to the drift point and round; the turn ends on the frame the heading passes 179.
  float turnEnd = 0;
  for (int frame = 0; frame < 60 * 40 && !(drifting->Drifted2 && opponentStraight()); ++frame) {
    const bool turning = drifting->DriftStart;
    engine().frame(kDt);
    if (turning && drifting->Drifted2) turnEnd = heading(player);
  }
  ASSERT_TRUE(drifting->Drifted) << "the player's car never reached the drift point";
  ASSERT_TRUE(drifting->Drifted2) << "the player's car never came round; heading " << heading(player);
  ASSERT_TRUE(opponentStraight()) << "the opponent never came round; heading " << heading(opponent);
  EXPECT_GT(turnEnd, 179.0f);
  EXPECT_EQ(player->get<eng::Rigidbody>()->constraints, eng::kFreezePositionX);

  // Back down the road: the heading hold steers the player's car, the x
  // lock keeps its lane; the opponent is locked straight.
  frames(3 * 60, kDt);  // settling after the turn
  const float playerZ = player->transform.position().z, opponentZ = opponent->transform.position().z;
  float worstPlayer = 0, worstOpponent = 0;
  for (int i = 0; i < 5 * 60; ++i) {
    engine().frame(kDt);
    worstPlayer = std::fmax(worstPlayer, std::fabs(heading(player) - 180.0f));
    worstOpponent = std::fmax(worstOpponent, std::fabs(heading(opponent) - 180.0f));
    ASSERT_NEAR(player->transform.position().x, kPlayerLane, 0.01f);
  }
  EXPECT_LT(worstPlayer, 0.5f) << "turn ended at " << turnEnd;
  EXPECT_LT(worstOpponent, 0.5f);  // the y lock holds the turn; pitch and roll still nod it a little
  EXPECT_LT(player->transform.position().z, playerZ - 50.0f);  // racing back towards -z
  EXPECT_LT(opponent->transform.position().z, opponentZ - 50.0f);
}

}  // namespace
