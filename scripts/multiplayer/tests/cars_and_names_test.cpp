// The two chosen cars, the names over them and the leader camera.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/testing.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/label3d.h"
#include "scripts/multiplayer/car_selectoremul.h"
#include "scripts/multiplayer/player_changer.h"
#include "scripts/multiplayer/player_name_mappermul.h"
#include "scripts/state/roster.h"
#include "scripts/state/keys.h"
#include "scripts/track/environment_patchingmul.h"
#include "scripts/track/lookatmul.h"

namespace {

constexpr int kLevel11 = 15;

// Looks both cars up before the first frame, as the race behaviours do.
struct Finder : eng::Behaviour {
  ENG_BEHAVIOUR(Finder)
  eng::Object* first = nullptr;
  eng::Object* second = nullptr;
  void start() override {
    first = engine().findWithTag("Player");
    second = engine().findWithTag("player1");
  }
};

class TwoPlayerCars : public eng::EngineTest {
 protected:
  TwoPlayerCars() { fresh(); }
  // An empty in-memory store for each case.
  void fresh() {
    prefs_ = std::make_unique<eng::Prefs>();
    eng::Prefs::setCurrent(prefs_.get());
  }
  ~TwoPlayerCars() override {
    engine_.reset();
    eng::Prefs::setCurrent(nullptr);
  }

  // Both players' ten cars, inactive, each with a name label on a child.
  void buildCars(eng::Engine& e) {
    cars1.clear();
    cars2.clear();
    auto& chooser = e.createObject("CarSelector").add<carselectoremul>();
    for (int k = 0; k < roster::kCarCount; ++k)
      for (int player : {1, 2}) {
        eng::Object& car = e.createObject(std::string(roster::kCars[k].key) + std::to_string(player));
        car.tag = player == 1 ? "Player" : "player1";
        eng::Object* label = car.createChild("Name");
        label->add<eng::Label3D>().text = "scene";
        label->add<playerNameMappermul>();
        car.setActive(false);
        (player == 1 ? chooser.carsp1 : chooser.carsp2).push_back(&car);
        (player == 1 ? cars1 : cars2).push_back(&car);
      }
    finder = &e.createObject("Finder").add<Finder>();
  }
  void load() {
    engine().scenes.add(kLevel11, "level11", [this](eng::Engine& e) { buildCars(e); });
    engine().loadNow(kLevel11);
    frames(1);
  }
  static std::string label(eng::Object& car) { return car.child("Name")->get<eng::Label3D>()->text; }

  std::unique_ptr<eng::Prefs> prefs_;
  std::vector<eng::Object*> cars1, cars2;
  Finder* finder = nullptr;
};

TEST_F(TwoPlayerCars, EachPlayersStoredCarIsTheOneTheTagsFind) {
  struct Case {
    bool stored;
    int p1car, p2car;
    int expect1, expect2;
    const char* what;
  };
  const Case cases[] = {
      {false, 0, 0, 0, 0, "nothing stored: both in the first car"},
      {true, 3, 7, 3, 7, "different cars"},
      {true, 9, 9, 9, 9, "the same car for both"},
      {true, 12, -1, 0, 0, "a store edited by hand: the first car"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    if (c.stored) {
      prefs_->setInt(keys::kP1Car, c.p1car);
      prefs_->setInt(keys::kP2Car, c.p2car);
    }
    load();
    for (int k = 0; k < roster::kCarCount; ++k) {
      EXPECT_EQ(cars1[k]->activeSelf(), k == c.expect1) << k;
      EXPECT_EQ(cars2[k]->activeSelf(), k == c.expect2) << k;
    }
    EXPECT_EQ(finder->first, cars1[c.expect1]);
    EXPECT_EQ(finder->second, cars2[c.expect2]);
  }
}

TEST_F(TwoPlayerCars, NameLabelsShowEachPlayersStoredName) {
  const std::string longName(200, 'W');
  struct Case {
    bool stored;
    std::string p1, p2;
    std::string shown1;  // a stored name over the menu's ten letters is shown cut
  };
  const Case cases[] = {{true, "Ann", "Bob", "Ann"},
                        {true, "", "Bob", ""},
                        {true, longName, "  ", longName.substr(0, 10)},
                        {false, "", "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p1 + "/" + c.p2);
    fresh();
    if (c.stored) {
      prefs_->setString(keys::kP1, c.p1);
      prefs_->setString(keys::kP2, c.p2);
    }
    prefs_->setInt(keys::kP1Car, 2);
    prefs_->setInt(keys::kP2Car, 5);
    load();
    EXPECT_EQ(label(*cars1[2]), c.shown1);
    EXPECT_EQ(label(*cars2[5]), c.p2);
  }
}

TEST_F(TwoPlayerCars, ALabelOnAnythingElseKeepsTheScenesText) {
  prefs_->setString(keys::kP1, "Ann");
  engine().scenes.add(kLevel11, "level11", [](eng::Engine& e) {
    eng::Object& sign = e.createObject("Sign");
    sign.tag = "Opponent";
    eng::Object* name = sign.createChild("Name");
    name->add<eng::Label3D>().text = "scene";
    name->add<playerNameMappermul>();
  });
  engine().loadNow(kLevel11);
  EXPECT_EQ(engine().findPath("Sign/Name")->get<eng::Label3D>()->text, "scene");
}

class LeaderCamera : public eng::EngineTest {
 protected:
  void SetUp() override {
    engine().scenes.add(kLevel11, "level11", [this](eng::Engine& e) {
      car1 = &e.createObject("Car1");
      car1->tag = "Player";
      car1->transform.setPosition({2.5f, 0.0f, 0.0f});
      car2 = &e.createObject("Car2");
      car2->tag = "player1";
      car2->transform.setPosition({-2.5f, 0.0f, 0.0f});
      road = &e.createObject("Road").add<EnvironmentPatchingmul>();
      rig = car1->createChild("CameraRig");
      rig->transform.setLocalPosition({6.1f, 1.4f, 0.0f});
      chase = &rig->add<lookatmul>();
      changer = &rig->add<PlayerChanger>();
      changer->envLooper = road;
    });
    engine().loadNow(kLevel11);
    frames(1);
  }
  void moveTo(eng::Object& car, float z) {
    const glm::vec3 p = car.transform.position();
    car.transform.setPosition({p.x, p.y, z});
  }
  eng::Object *car1 = nullptr, *car2 = nullptr, *rig = nullptr;
  lookatmul* chase = nullptr;
  PlayerChanger* changer = nullptr;
  EnvironmentPatchingmul* road = nullptr;
};

TEST_F(LeaderCamera, TheRigRoadAndCameraGoWithWhicheverCarLeads) {
  EXPECT_EQ(changer->Player1.get(), car1);
  EXPECT_EQ(changer->Player2.get(), car2);
  EXPECT_EQ(changer->lt.get(), chase);

  // Level: the rig stays on the car it had.
  frames(3);
  EXPECT_EQ(rig->parent(), car1);

  moveTo(*car1, 50.0f);
  moveTo(*car2, 40.0f);
  frames(1);
  EXPECT_EQ(rig->parent(), car1);
  EXPECT_EQ(chase->self.get(), car1);
  EXPECT_EQ(chase->other.get(), car2);
  EXPECT_EQ(road->Jet.get(), car1);

  // The second player overtakes: the rig stays put in the world, then rides on car 2.
  moveTo(*car2, 60.0f);
  const glm::vec3 before = rig->transform.position();
  frames(1);
  EXPECT_EQ(rig->parent(), car2);
  const glm::vec3 after = rig->transform.position();
  EXPECT_NEAR(after.x, before.x, 1e-4f);
  EXPECT_NEAR(after.z, before.z, 1e-4f);
  EXPECT_EQ(chase->self.get(), car2);
  EXPECT_EQ(chase->other.get(), car1);
  EXPECT_EQ(road->Jet.get(), car2);
  moveTo(*car2, 70.0f);
  frames(1);
  EXPECT_NEAR(rig->transform.position().z, before.z + 10.0f, 1e-3f);

  // Exactly level again: nothing changes this frame.
  moveTo(*car1, 70.0f);
  frames(1);
  EXPECT_EQ(rig->parent(), car2);
  EXPECT_EQ(road->Jet.get(), car2);
}

TEST_F(LeaderCamera, DoesNothingOnceACarIsGone) {
  moveTo(*car2, 10.0f);
  frames(1);
  ASSERT_EQ(rig->parent(), car2);
  engine().destroy(*car1);
  frames(1);
  road->Jet = nullptr;
  chase->self = nullptr;
  moveTo(*car2, 100.0f);
  frames(2);
  EXPECT_EQ(road->Jet.get(), nullptr);
  EXPECT_EQ(chase->self.get(), nullptr);
}

}  // namespace
