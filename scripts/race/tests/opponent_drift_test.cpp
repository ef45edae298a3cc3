#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/testing.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scripts/race/auto_race.h"
#include "scripts/race/opponent_drifting.h"

namespace {

constexpr float kDt = 1.0f / 64.0f;

class OpponentDrift : public eng::EngineTest {
 protected:
  eng::Object* car = nullptr;
  eng::Rigidbody* body = nullptr;
  eng::VehicleController* vc = nullptr;
  OpponentDrifting* drift = nullptr;

  void load() {
    engine().scenes.add(5, "level3", [this](eng::Engine& e) {
      car = &e.createObject("OpponentCar");
      car->tag = "Opponent";
      body = &car->add<eng::Rigidbody>();
      body->isKinematic = true;  // turned by hand here
      body->constraints = eng::kFreezePositionX | eng::kFreezeRotationY | eng::kFreezeRotationZ;
      vc = &car->add<eng::VehicleController>();
      vc->autoGearbox = true;
      drift = &car->add<OpponentDrifting>();
    });
    engine().loadNow(5);
    frames(1, kDt);
    AutoRace::st = true;
    vc->gear = 4;
    vc->throttle = 1;
  }
  void run(float seconds) { frames(static_cast<int>(std::lround(seconds / kDt)), kDt); }
};

TEST_F(OpponentDrift, TurnSpinsWithoutDriveForOneAndAHalfSecondsThenDrives) {
  load();
  drift->Drift();
  EXPECT_TRUE(drift->Drifted);
  EXPECT_EQ(body->constraints, eng::kFreezePositionX | eng::kFreezeRotationZ);  // only the y-rotation lock goes
  EXPECT_EQ(vc->steer, 1.0f);
  EXPECT_FALSE(vc->autoGearbox);
  EXPECT_EQ(vc->gear, 0);
  EXPECT_EQ(vc->throttle, 0.0f);
  EXPECT_FALSE(AutoRace::st);
  run(1.45f);
  EXPECT_FALSE(AutoRace::st);
  EXPECT_FALSE(vc->autoGearbox);
  run(0.1f);
  EXPECT_TRUE(AutoRace::st);
  EXPECT_TRUE(vc->autoGearbox);
  // No guard of its own: a second call repeats the first phase.
  vc->steer = 0.0f;
  vc->gear = 2;
  drift->Drift();
  EXPECT_EQ(vc->steer, 1.0f);
  EXPECT_EQ(vc->gear, 0);
  EXPECT_FALSE(AutoRace::st);
}

// The heading when the second phase begins, and whether the car is put
// straight on that frame.
TEST_F(OpponentDrift, StraightensOnlyPastOneSeventyNineAndAQuarterInTheSecondPhase) {
  struct Case {
    float heading;
    bool straightened;
  };
  for (Case c : {Case{179.26f, true}, Case{179.24f, false}, Case{179.0f, false}, Case{90.0f, false},
                 Case{359.9f, true}, Case{200.0f, true}}) {
    SCOPED_TRACE(c.heading);
    load();
    drift->Drift();
    // Before the second phase nothing straightens the car, whatever its heading.
    car->transform.setEulerAngles({2, 181, 1});
    run(1.0f);
    EXPECT_EQ(vc->steer, 1.0f);
    car->transform.setEulerAngles({2, c.heading, 1});
    const glm::vec3 before = car->transform.eulerAngles();
    run(0.5f);  // the frame of starting: straightened on that very frame
    const glm::vec3 e = car->transform.eulerAngles();
    if (c.straightened) {
      EXPECT_NEAR(e.y, 180.0f, 1e-3f);
      EXPECT_NEAR(e.x, before.x, 1e-3f);  // the other two angles kept
      EXPECT_NEAR(e.z, before.z, 1e-3f);
      EXPECT_EQ(vc->steer, 0.0f);
      EXPECT_EQ(body->constraints, eng::kFreezePositionX | eng::kFreezeRotationY);
    } else {
      // Still turning: the phase never ends by time.
      run(10.0f);
      EXPECT_EQ(car->transform.eulerAngles(), before);
      EXPECT_EQ(vc->steer, 1.0f);
      EXPECT_EQ(body->constraints, eng::kFreezePositionX | eng::kFreezeRotationZ);
    }
  }
}

}  // namespace
