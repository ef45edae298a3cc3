#include "scripts/race/toturial_manager.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/testing.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scripts/race/drifting.h"

namespace {

constexpr float kDt = 1.0f / 64.0f;  // binary-exact: 0.75 s is 48 frames

// The coach with the player's car (its gearbox and drift set by hand), the
// needle, the three hands and the drift button.
class Coach : public eng::EngineTest {
 protected:
  Coach() {
    engine().scenes.add(13, "levelTutorial", [this](eng::Engine& e) {
      eng::Object& car = e.createObject("Car");
      car.tag = "Player";
      // No body: the controller leaves its gearbox fields as the test writes them.
      vc = &car.add<eng::VehicleController>();
      drift = &car.add<Drifting>();
      needle = &e.createObject("Needle");
      auto hand = [&](const char* name) {
        eng::Object& o = e.createObject(name);
        o.setActive(false);
        return &o;
      };
      shiftHand = hand("ShiftingHand");
      driftHand = hand("DriftingHand");
      boostHand = hand("BoostHand");
      driftButton = hand("DriftButton");
      coach = &e.createObject("Tutorial").add<toturialManager>();
      coach->needle = needle;
      coach->ShiftingHand = shiftHand;
      coach->DriftingHand = driftHand;
      coach->BoostHand = boostHand;
      coach->DrftngButton = driftButton;
    });
    engine().loadNow(13);
    setNeedle(300.0f);  // short of the window
    frames(1, kDt);
  }

  void setNeedle(float deg) { needle->transform.setLocalEulerAngles({0.0f, 0.0f, deg}); }
  float timeScale() { return engine().time.timeScale(); }
  int handsShown() const {
    return static_cast<int>(shiftHand->activeSelf()) + driftHand->activeSelf() + boostHand->activeSelf();
  }

  eng::VehicleController* vc = nullptr;
  Drifting* drift = nullptr;
  toturialManager* coach = nullptr;
  eng::Object *needle = nullptr, *shiftHand = nullptr, *driftHand = nullptr, *boostHand = nullptr,
              *driftButton = nullptr;
};

TEST_F(Coach, TheShiftLessonFreezesOnlyInsideTheWindowInTheLowGears) {
  struct Case {
    float angle;
    int gear;
    bool shifting, drifting;
    float scale;
    bool fires;
  };
  const Case cases[] = {
      {230.0f, 0, false, false, 1.0f, true},
      {237.9f, 3, false, false, 1.0f, true},   // the fourth gear still has a lesson
      {225.1f, 1, false, false, 1.0f, true},
      {225.0f, 1, false, false, 1.0f, false},  // the window is open at both ends
      {238.0f, 1, false, false, 1.0f, false},
      {240.0f, 1, false, false, 1.0f, false},  // short of the window
      {220.0f, 1, false, false, 1.0f, false},  // past it
      {230.0f, 4, false, false, 1.0f, false},  // the fifth gear and above: none
      {230.0f, 1, true, false, 1.0f, false},   // a change in progress
      {230.0f, 1, false, true, 1.0f, false},   // during the drift
      {230.0f, 1, false, false, 0.3f, false},  // the slow motion near the end
  };
  for (const Case& c : cases) {
    coach->Clicked();
    engine().time.setTimeScale(c.scale);
    setNeedle(c.angle);
    vc->gear = c.gear;
    vc->isShifting = c.shifting;
    drift->DriftStart = c.drifting;
    frames(1, kDt);
    EXPECT_EQ(shiftHand->activeSelf(), c.fires) << c.angle << " gear " << c.gear;
    EXPECT_EQ(timeScale(), c.fires ? 0.0f : c.scale) << c.angle << " gear " << c.gear;
  }
}

TEST_F(Coach, ClickedResumesAndTheLessonComesBackUnlessTheTapChangedGear) {
  setNeedle(230.0f);
  frames(1, kDt);
  ASSERT_TRUE(shiftHand->activeSelf());
  ASSERT_EQ(timeScale(), 0.0f);
  // Frozen, a second lesson cannot start: one hand at a time.
  driftButton->setActive(true);
  frames(3, kDt);
  EXPECT_EQ(handsShown(), 1);

  // A tap that started a gear change: resumed, and no new lesson while it lasts.
  vc->isShifting = true;
  coach->Clicked();
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_EQ(handsShown(), 0);
  EXPECT_FALSE(driftButton->activeSelf()) << "Clicked hides the drift button as well";
  frames(2, kDt);
  EXPECT_EQ(timeScale(), 1.0f);
  EXPECT_FALSE(shiftHand->activeSelf());

  // The change has ended with the needle still in the window: the lesson again.
  vc->isShifting = false;
  frames(1, kDt);
  EXPECT_TRUE(shiftHand->activeSelf());
  EXPECT_EQ(timeScale(), 0.0f);
}

TEST_F(Coach, TheDriftLessonFiresAsSoonAsTheButtonShows) {
  driftButton->setActive(true);
  frames(1, kDt);
  EXPECT_TRUE(driftHand->activeSelf());
  EXPECT_FALSE(shiftHand->activeSelf());
  EXPECT_EQ(timeScale(), 0.0f);
  // The same tap starts the drift (the button's own binding) and resumes.
  drift->DriftStart = true;
  coach->Clicked();
  driftButton->setActive(true);  // even if the button were still up, the turn is under way
  frames(2, kDt);
  EXPECT_FALSE(driftHand->activeSelf());
  EXPECT_EQ(timeScale(), 1.0f);
}

TEST_F(Coach, TheBoostLessonComesOnce075sAfterTheFifthGearOnTheWayBack) {
  vc->gear = 4;
  frames(5, kDt);
  EXPECT_FALSE(coach->isInvoking("showBooster")) << "not before the drift";
  drift->Drifted = true;
  vc->gear = 3;
  frames(5, kDt);
  EXPECT_FALSE(coach->isInvoking("showBooster")) << "not below the fifth gear";
  vc->gear = 4;
  frames(1, kDt);  // scheduled in this frame's after-update step
  frames(47, kDt);
  EXPECT_FALSE(boostHand->activeSelf());
  EXPECT_EQ(timeScale(), 1.0f);
  frames(1, kDt);
  EXPECT_TRUE(boostHand->activeSelf());
  EXPECT_EQ(timeScale(), 0.0f);
  coach->Clicked();
  EXPECT_FALSE(boostHand->activeSelf());
  vc->gear = 5;
  frames(120, kDt);
  EXPECT_FALSE(boostHand->activeSelf()) << "once per race";
  EXPECT_EQ(timeScale(), 1.0f);
}

}  // namespace
