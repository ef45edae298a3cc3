// The two-player end point and finish line.
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "scripts/multiplayer/end_point_racemul.h"
#include "scripts/multiplayer/finish_linemul.h"
#include "scripts/multiplayer/tests/level11_fixture.h"
#include "scripts/state/keys.h"

namespace {

using multest::kDt;

// Notes the root tag of every entry the trigger reports, and the physics step.
struct EntryLog : eng::Behaviour {
  ENG_BEHAVIOUR(EntryLog)
  std::vector<std::pair<std::string, long>> entries;
  void triggerEntered(eng::Collider& other) override {
    entries.emplace_back(other.object().root().tag, eng::PhysicsWorld::of(engine()).steps());
  }
};

class EndTriggers : public multest::Level11Test {
 protected:
  void SetUp() override {
    prefs.setString(keys::kP1, "Ann");
    prefs.setString(keys::kP2, "Bob");
    loadLevel();
    body1 = &bodyOf(*lv.car1);
    body2 = &bodyOf(*lv.car2);
    stray = &engine().createObject("Cone").add<eng::BoxCollider>();
    frames(1, kDt);
  }
  // The collider sits on a child: the tag check looks at the root.
  eng::Collider& bodyOf(eng::Object& car) { return car.createChild("Body")->add<eng::BoxCollider>(); }
  eng::Collider& bodyOfCar(int n) { return n == 1 ? *body1 : *body2; }
  eng::Object& car(int n) { return n == 1 ? *lv.car1 : *lv.car2; }

  eng::Collider* body1 = nullptr;
  eng::Collider* body2 = nullptr;
  eng::Collider* stray = nullptr;
};

TEST_F(EndTriggers, FirstCarAtTheEndPointWinsAndItsNameShowsOneAndAHalfSecondsLater) {
  struct Case {
    int first;
    const char* line;
  };
  for (const Case& c : {Case{1, "Ann  wins"}, Case{2, "Bob  wins"}}) {
    SCOPED_TRACE(c.line);
    engine().time.setTimeScale(1.0f);
    SetUp();
    auto& end = engine().createObject("EndPoint").add<EndPointRacemul>();
    end.GM = lv.gm;
    end.triggerEntered(*stray);  // anything else changes nothing
    EXPECT_EQ(lv.gm->winner, 0);
    end.triggerEntered(bodyOfCar(c.first));
    EXPECT_EQ(lv.gm->winner, c.first);  // decided at once
    runFor(0.5f);
    end.triggerEntered(bodyOfCar(3 - c.first));  // the other car, inside the delay
    end.triggerEntered(bodyOfCar(c.first));      // and a second collider of the winner
    EXPECT_EQ(lv.gm->winner, c.first);
    runFor(0.9f);
    EXPECT_FALSE(lv.missionComplete->activeSelf());
    runFor(0.2f);
    EXPECT_TRUE(lv.missionComplete->activeSelf());
    EXPECT_EQ(lv.winnerName->text, c.line);
    EXPECT_EQ(timeScale(), 0.0f);
  }
}

// Both cars cross into the end point in one physics step (a step carries a
// car a metre at the finish): the car that crossed first inside the step wins,
// whichever the physics reports first (the first player's, made first); the
// same instant is a dead heat. Each car's front reaches the line (the box's
// near face, z = 444) `at` seconds after the cars start, at `speed`.
TEST_F(EndTriggers, APhotoFinishGoesToTheCarThatCrossedFirstInsideTheStep) {
  struct Car {
    float speed;  // m/s
    float at;     // s
  };
  struct Case {
    const char* what;
    Car car1, car2;
    int winner;
    const char* line;
  };
  const Case cases[] = {
      {"the second car 4 ms ahead", {40.0f, 0.112f}, {40.0f, 0.108f}, 2, "Bob  wins"},
      {"the first car 4 ms ahead", {40.0f, 0.108f}, {40.0f, 0.112f}, 1, "Ann  wins"},
      {"deeper in at the end of the step, but faster and later", {60.0f, 0.112f}, {20.0f, 0.109f}, 2, "Bob  wins"},
      {"level at the same speed", {40.0f, 0.11f}, {40.0f, 0.11f}, GameMngermul::kDeadHeat, "DEAD HEAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine().time.setTimeScale(1.0f);
    SetUp();
    eng::Object& endObject = engine().createObject("EndPoint");
    endObject.transform.setPosition({0.0f, 0.0f, 445.0f});
    auto& box = endObject.add<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = {12.0f, 4.0f, 2.0f};
    auto& log = endObject.add<EntryLog>();
    auto& end = endObject.add<EndPointRacemul>();
    end.GM = lv.gm;
    for (int n : {1, 2}) {
      const Car& k = n == 1 ? c.car1 : c.car2;
      eng::Object& o = car(n);
      // The body box is 1 m long: its front half a metre ahead of the car.
      o.transform.setPosition({o.transform.position().x, 0.0f, 444.0f - 0.5f - k.speed * k.at});
      auto& rb = o.add<eng::Rigidbody>();
      rb.useGravity = false;
      rb.setVelocity({0.0f, 0.0f, k.speed});
    }
    for (int k = 0; k < 60 && log.entries.size() < 2; ++k) frames(1, kDt);
    ASSERT_EQ(log.entries.size(), 2u);
    ASSERT_EQ(log.entries[0].second, log.entries[1].second) << "not one physics step";
    EXPECT_EQ(log.entries[0].first, "Player") << "the first player's car is reported first";
    EXPECT_EQ(lv.gm->winner, c.winner);
    if (c.winner != GameMngermul::kDeadHeat) {
      EXPECT_LT(end.crossedAt(c.winner), end.crossedAt(3 - c.winner));
    }
    runFor(1.6f);
    EXPECT_TRUE(lv.missionComplete->activeSelf());
    EXPECT_EQ(lv.winnerName->text, c.line);
  }
}

TEST_F(EndTriggers, FinishCameraFollowsTheFirstCarAcrossAndStaysOnIt) {
  for (int first : {1, 2}) {
    SCOPED_TRACE(first);
    SetUp();
    eng::Object& cam = engine().createObject("FinishCam");
    cam.setActive(false);
    auto& follower = cam.add<eng::LookAtFollower>();
    auto& line = engine().createObject("FinishLine").add<FinishLinemul>();
    line.cam = &cam;
    frames(1, kDt);

    line.triggerEntered(*stray);
    EXPECT_FALSE(cam.activeSelf());
    line.triggerEntered(bodyOfCar(first));
    EXPECT_TRUE(cam.activeSelf());
    EXPECT_EQ(follower.target.get(), &car(first));
    EXPECT_FALSE(car(first).child("GameObject")->activeSelf());

    line.triggerEntered(bodyOfCar(3 - first));
    EXPECT_EQ(follower.target.get(), &car(first));
    EXPECT_TRUE(car(3 - first).child("GameObject")->activeSelf());
  }
}

}  // namespace
