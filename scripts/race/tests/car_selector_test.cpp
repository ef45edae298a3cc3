#include "scripts/race/car_selector.h"

#include <gtest/gtest.h>

#include "platform/core/testing.h"
#include "platform/prefs/prefs.h"
#include "scripts/state/roster.h"
#include "scripts/state/keys.h"

namespace {

class CarSelectorTest : public eng::EngineTest {
 protected:
  CarSelectorTest() {
    eng::Prefs::setCurrent(&prefs);
    engine().scenes.add(3, "level1", [this](eng::Engine& e) {
      cars.clear();
      auto& chooser = e.createObject("CarSelector").add<carselector>();
      for (int k = 0; k < roster::kCarCount; ++k) {
        eng::Object& car = e.createObject(std::string(roster::kCars[k].key));
        car.tag = "Player";
        car.setActive(false);
        chooser.cars.push_back(&car);
        cars.push_back(&car);
      }
      // Looks the player up before the first frame, as the race behaviours do.
      struct Finder : eng::Behaviour {
        ENG_BEHAVIOUR(Finder)
        eng::Object** found = nullptr;
        void start() override { *found = engine().findWithTag("Player"); }
      };
      e.createObject("Finder").add<Finder>().found = &found;
    });
  }
  ~CarSelectorTest() override {
    engine_.reset();
    eng::Prefs::setCurrent(nullptr);
  }
  eng::Prefs prefs;
  std::vector<eng::Object*> cars;
  eng::Object* found = nullptr;
};

TEST_F(CarSelectorTest, ActivatesTheStoredCarForEveryLaterLookup) {
  for (int chosen : {0, 4, 9}) {
    SCOPED_TRACE(chosen);
    prefs.setInt(keys::kCurrentCar, chosen);
    engine().loadNow(3);
    frames(1);
    for (int k = 0; k < roster::kCarCount; ++k) EXPECT_EQ(cars[k]->activeSelf(), k == chosen) << k;
    EXPECT_EQ(found, cars[chosen]);
  }
}

TEST_F(CarSelectorTest, AMissingOrDamagedKeyRacesTheFirstCar) {
  engine().loadNow(3);
  EXPECT_TRUE(cars[0]->activeSelf());
  for (int bad : {12, -1}) {
    SCOPED_TRACE(bad);
    prefs.setInt(keys::kCurrentCar, bad);
    eng::LogCapture log;
    engine().loadNow(3);
    frames(1);
    for (int k = 0; k < roster::kCarCount; ++k) EXPECT_EQ(cars[k]->activeSelf(), k == 0) << k;
    EXPECT_EQ(found, cars[0]);
    EXPECT_TRUE(log.contains("\"currentcar\" is " + std::to_string(bad)));
  }
}

}  // namespace
