#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/testing.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scripts/race/auto_race.h"
#include "scripts/race/drifter.h"
#include "scripts/race/drifting.h"
#include "scripts/race/drifting_point.h"
#include "scripts/race/opponent_drifting.h"
#include "scripts/track/lookat.h"
#include "scripts/track/shake_screen.h"

namespace {

constexpr float kDt = 1.0f / 64.0f;  // binary-exact: timed calls land on known frames
const glm::vec3 kRigOnCar(6.1f, 1.4f, 0.0f);

// The drift's pieces: the player's car with its rig, chase camera and
// anchors, the opponent's car, the drift point with its button and the
// race's other controls. The cars' bodies are kinematic: the tests turn them
// by hand, the physics of the turn has a test of its own.
class Drift : public eng::EngineTest {
 protected:
  eng::Object* car = nullptr;
  eng::Object* opponent = nullptr;
  eng::Object* rig = nullptr;
  eng::Object* pb = nullptr;
  eng::Object* pf = nullptr;
  eng::Object* button = nullptr;
  eng::Object* gameUI = nullptr;
  eng::Collider* carCollider = nullptr;
  eng::Collider* opponentCollider = nullptr;
  eng::Rigidbody* body = nullptr;
  eng::VehicleController* vc = nullptr;
  eng::VehicleController* opponentVc = nullptr;
  Drifting* drifting = nullptr;
  OpponentDrifting* opponentDrifting = nullptr;
  DriftingPoint* point = nullptr;
  Drifter* drifter = nullptr;
  lookat* chase = nullptr;
  ShakeScreen* shake = nullptr;

  eng::Object& makeCar(eng::Engine& e, const char* name, const char* tag, float x, eng::Collider*& collider) {
    eng::Object& c = e.createObject(name);
    c.tag = tag;
    c.transform.setPosition({x, 0, 540});
    auto& rb = c.add<eng::Rigidbody>();
    rb.isKinematic = true;
    rb.constraints = eng::kFreezePositionX | eng::kFreezeRotationY;
    c.add<eng::VehicleController>();
    // The collider sits on a child: the drift point looks at the root's tag.
    collider = &c.createChild("Body")->add<eng::BoxCollider>();
    return c;
  }

  void load(int index, const std::string& scene) {
    engine().scenes.add(index, scene, [this](eng::Engine& e) {
      // Whatever preset the package holds, the drift puts its own in before the first frame.
      eng::VehicleController::handlingPreset = eng::HandlingPreset::Realistic;
      car = &makeCar(e, "PlayerCar", "Player", 2.5f, carCollider);
      body = car->get<eng::Rigidbody>();
      vc = car->get<eng::VehicleController>();
      rig = car->createChild("CameraRig");
      rig->transform.setLocalPosition(kRigOnCar);
      shake = &rig->add<ShakeScreen>();
      pb = car->createChild("pb");
      pf = car->createChild("pf");
      chase = &car->add<lookat>();
      chase->pForward = car->createChild("pForward");
      chase->pBackward = car->createChild("pBackward");
      drifting = &car->add<Drifting>();
      drifting->cameraParent = rig;
      drifting->lkt = chase;
      drifting->pb = pb;
      drifting->pf = pf;

      opponent = &makeCar(e, "OpponentCar", "Opponent", -2.5f, opponentCollider);
      opponentVc = opponent->get<eng::VehicleController>();
      opponentDrifting = &opponent->add<OpponentDrifting>();

      gameUI = &e.createObject("GameUI");
      button = &e.createObject("DriftButton");
      button->setActive(false);
      drifter = &button->add<Drifter>();
      point = &e.createObject("DriftPoint").add<DriftingPoint>();
      point->DriftButton = button;
      point->GameUI = gameUI;
    });
    engine().loadNow(index);
    frames(1, kDt);
    AutoRace::st = true;  // the race is on
  }
  void run(float seconds) { frames(static_cast<int>(std::lround(seconds / kDt)), kDt); }
  void setHeading(eng::Object& o, float y) { o.transform.setEulerAngles({0, y, 0}); }
};

TEST_F(Drift, FirstTwoLevelsDriftAtOnceElsewhereTheButtonShowsForTwoAndAHalfSeconds) {
  struct Case {
    int index;
    const char* scene;
    bool atOnce;
  };
  for (Case c : {Case{3, "level1", true}, Case{4, "level2", true}, Case{5, "level3", false},
                 Case{12, "level10", false}, Case{13, "levelTutorial", false}}) {
    SCOPED_TRACE(c.scene);
    load(c.index, c.scene);
    point->triggerEntered(*carCollider);
    EXPECT_EQ(drifting->Drifted, c.atOnce);
    EXPECT_EQ(button->activeSelf(), !c.atOnce);
    EXPECT_EQ(gameUI->activeSelf(), c.atOnce);
    if (c.atOnce) continue;
    run(2.4f);
    EXPECT_TRUE(button->activeSelf());
    run(0.2f);
    EXPECT_FALSE(button->activeSelf());  // missed: the car does not turn
    EXPECT_TRUE(gameUI->activeSelf());
    EXPECT_FALSE(drifting->Drifted);
    point->triggerEntered(*carCollider);  // the same car again
    EXPECT_FALSE(button->activeSelf());
    EXPECT_FALSE(drifting->Drifted);
  }
}

TEST_F(Drift, ButtonPressStartsTheDriftOnceAndFrozenTimeHoldsTheButtonAndTheSecondPhase) {
  load(5, "level3");
  EXPECT_EQ(vc->handling(), eng::HandlingPreset::Fun);  // set before the first frame
  vc->gear = 3;
  vc->throttle = 1;
  point->triggerEntered(*carCollider);
  run(1.0f);
  const glm::vec3 rigWorld = rig->transform.position();
  drifter->Drift();
  EXPECT_TRUE(drifting->Drifted);
  EXPECT_TRUE(drifting->DriftStart);
  EXPECT_EQ(rig->parent(), nullptr);  // detached where it was
  EXPECT_EQ(rig->transform.position(), rigWorld);
  EXPECT_TRUE(shake->drftng);
  EXPECT_EQ(body->constraints, eng::kFreezePositionX);  // only the y-rotation lock is gone
  EXPECT_EQ(vc->steer, 1.0f);
  EXPECT_EQ(vc->gear, 0);
  EXPECT_EQ(vc->throttle, 0.0f);
  EXPECT_FALSE(AutoRace::st);
  EXPECT_EQ(vc->handling(), eng::HandlingPreset::SemiArcade);

  // A second press changes nothing.
  vc->gear = 2;
  vc->steer = 0.3f;
  drifter->Drift();
  EXPECT_EQ(vc->gear, 2);
  EXPECT_EQ(vc->steer, 0.3f);

  // Frozen (the tutorial): neither the button time nor the second-phase delay runs.
  engine().time.setTimeScale(0.0f);
  frames(300, kDt);
  EXPECT_TRUE(button->activeSelf());
  EXPECT_FALSE(AutoRace::st);
  engine().time.setTimeScale(1.0f);
  run(0.95f);
  EXPECT_FALSE(AutoRace::st);
  run(0.1f);
  EXPECT_TRUE(AutoRace::st);  // 1 s after the drift: the auto-throttle pulls again
  run(0.5f);
  EXPECT_FALSE(button->activeSelf());  // 2.5 s after the entry
}

TEST_F(Drift, TurnHoldsTheRigBesideTheCarThenEndsPastOneSeventyNineInTheSecondPhase) {
  load(3, "level1");
  point->triggerEntered(*carCollider);
  // First phase: the rig rides beside the car, brakes on, the turn may not end yet.
  setHeading(*car, 185);
  car->transform.setPosition({2.5f, 0, 575});
  run(0.5f);
  EXPECT_TRUE(drifting->DriftStart);
  EXPECT_EQ(rig->transform.position(), car->transform.position() + kRigOnCar);
  EXPECT_EQ(vc->brake, 1.0f);
  EXPECT_EQ(vc->handbrake, 1.0f);
  // Second phase: 170 is not far enough, 179.5 ends the turn.
  setHeading(*car, 170);
  run(0.6f);
  EXPECT_TRUE(drifting->DriftStart);
  EXPECT_FALSE(drifting->Drifted2);
  vc->steer = 0.7f;
  setHeading(*car, 179.5f);
  run(kDt);
  EXPECT_FALSE(drifting->DriftStart);
  EXPECT_TRUE(drifting->Drifted2);
  EXPECT_EQ(vc->steer, 0.0f);
  EXPECT_EQ(body->constraints, eng::kFreezePositionX);
  EXPECT_EQ(vc->handling(), eng::HandlingPreset::Fun);
  EXPECT_FALSE(shake->drftng);
  EXPECT_EQ(rig->parent(), car);
  EXPECT_EQ(rig->transform.localPosition(), glm::vec3(-6.1f, 1.4f, 0.0f));
  EXPECT_EQ(chase->pForward.get(), pb);  // the anchors swap sides for the way back
  EXPECT_EQ(chase->pBackward.get(), pf);
  EXPECT_EQ(vc->throttle, 1.0f);
  EXPECT_EQ(vc->brake, 0.0f);
  EXPECT_EQ(vc->handbrake, 0.0f);
}

// Finds the float heading that the transform reads back as exactly `want`.
bool setHeadingExactly(eng::Transform& t, float want) {
  float h = want;
  for (int i = 0; i < 400; ++i) {
    t.setEulerAngles({0, h, 0});
    const float got = t.eulerAngles().y;
    if (got == want) return true;
    h = std::nextafter(h, got < want ? 1000.0f : -1000.0f);
  }
  return false;
}

TEST_F(Drift, HeadingHoldAfterTheTurn) {
  load(3, "level1");
  drifting->Drifted2 = true;
  struct Case {
    float heading, steer;  // steer 0.5: left as it was
  };
  for (Case c : {Case{180, 0}, Case{181, -0.05f}, Case{170, 0.05f}, Case{180.1f, 0}, Case{179.9f, 0},
                 Case{180.15f, 0.5f}, Case{179.85f, 0.5f}, Case{200, -0.05f}}) {
    SCOPED_TRACE(c.heading);
    ASSERT_TRUE(setHeadingExactly(car->transform, c.heading));
    vc->steer = 0.5f;
    run(kDt);
    EXPECT_EQ(vc->steer, c.steer);
  }
}

TEST_F(Drift, DriftPointHandsEachCarItsTurnOnce) {
  load(5, "level3");
  point->triggerEntered(*opponentCollider);
  EXPECT_TRUE(opponentDrifting->Drifted);
  EXPECT_EQ(opponentVc->steer, 1.0f);
  EXPECT_FALSE(button->activeSelf());  // the opponent brings up no button
  opponentVc->steer = 0.2f;
  point->triggerEntered(*opponentCollider);
  EXPECT_EQ(opponentVc->steer, 0.2f);
}

// The auto-throttle flag is one for both cars: each drift clears it at its
// start and sets it at its own second phase; the last step decides.
TEST_F(Drift, AutoThrottleFlagAcrossBothDrifts) {
  struct Sample {
    float at;
    bool st;
  };
  struct Case {
    float playerAt, opponentAt;
    std::vector<Sample> samples;
  };
  const Case cases[] = {
      // The player's second phase restarts every car while the opponent is still in its first 1.5 s.
      {0.0f, 0.5f, {{0.2f, false}, {0.7f, false}, {1.2f, true}, {1.8f, true}, {2.2f, true}}},
      // The opponent's second phase restarts it during the player's first second.
      {1.0f, 0.0f, {{0.5f, false}, {1.2f, false}, {1.6f, true}, {2.2f, true}}},
      // Both at once: the player's shorter first phase sets it first.
      {0.0f, 0.0f, {{0.9f, false}, {1.1f, true}, {1.6f, true}}},
  };
  for (const Case& c : cases) {
    load(3, "level1");
    float t = 0;
    bool playerIn = false, opponentIn = false;
    for (const Sample& s : c.samples) {
      while (t + kDt / 2 < s.at) {
        if (!playerIn && t >= c.playerAt) {
          point->triggerEntered(*carCollider);
          playerIn = true;
        }
        if (!opponentIn && t >= c.opponentAt) {
          point->triggerEntered(*opponentCollider);
          opponentIn = true;
        }
        run(kDt);
        t += kDt;
      }
      EXPECT_EQ(AutoRace::st, s.st) << "player at " << c.playerAt << ", opponent at " << c.opponentAt << ", t "
                                    << s.at;
    }
  }
}

}  // namespace
