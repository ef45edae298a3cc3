// The chase camera's speed effects and the turn's camera swing, by their rules.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "scripts/car/tyre_smoke.h"
#include "scripts/track/chase_side_shot.h"
#include "scripts/track/chase_swing.h"
#include "scripts/track/speed_fov.h"
#include "scripts/track/speed_streaks.h"

namespace {

TEST(SpeedEffects, TheViewWidensAboveOneHundredAndMoreOnTheBooster) {
  SpeedFov fov;
  struct Case {
    float kmh;
    bool boosting;
    float degrees;
  };
  const Case cases[] = {{0, false, 60}, {100, false, 60}, {200, false, 66}, {300, false, 72},
                        {400, false, 72}, {100, true, 68}, {300, true, 80}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(fov.target(c.kmh, c.boosting), c.degrees) << c.kmh << " " << c.boosting;
}

TEST(SpeedEffects, TheViewWidensAsTheCarsDrawApart) {
  SpeedFov fov;
  struct Case {
    float apart;
    float degrees;
  };
  // From 12 m apart, 0.6 degrees a metre, at most 12 more.
  const Case cases[] = {{0, 60}, {12, 60}, {22, 66}, {32, 72}, {80, 72}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(fov.target(50.0f, false, c.apart), c.degrees) << c.apart;
  EXPECT_FLOAT_EQ(fov.target(300.0f, true, 32.0f), 92.0f) << "on top of the speed and the booster";
}

// The side shot stands out beside the player's car, level with the middle
// of the two cars along the road, but never further off the car than its lead.
TEST(SpeedEffects, TheSideShotStandsBesideTheCarsMiddle) {
  ChaseSideShot shot;
  const glm::vec3 car{2.5f, 0.0f, 20.0f};
  struct Case {
    const char* what;
    float rivalZ;
    float shotZ;
  };
  const Case cases[] = {{"level", 20.0f, 20.0f}, {"rival 4 m behind", 24.0f, 22.0f},
                        {"rival 4 m ahead", 16.0f, 18.0f}, {"rival 30 m behind", 50.0f, 26.0f}};
  for (const Case& c : cases) {
    const glm::vec3 rival{-2.5f, 0.0f, c.rivalZ};
    const glm::vec3 p = shot.shotPoint(car, &rival);
    EXPECT_NEAR(glm::distance(p, glm::vec3(2.5f + shot.side, shot.height, c.shotZ)), 0.0f, 1e-4f) << c.what;
  }
  EXPECT_NEAR(shot.shotPoint(car, nullptr).z, 20.0f, 1e-4f) << "without a rival, on the car";
}

TEST(SpeedEffects, StreaksStartAboveTwoHundred) {
  EXPECT_EQ(SpeedStreaks::strength(150.0f), 0.0f);
  EXPECT_EQ(SpeedStreaks::strength(200.0f), 0.0f);
  EXPECT_GT(SpeedStreaks::strength(205.0f), 0.0f);
  EXPECT_FLOAT_EQ(SpeedStreaks::strength(260.0f), 0.5f);
  EXPECT_EQ(SpeedStreaks::strength(500.0f), 1.0f);
}

TEST(SpeedEffects, TheSlideGrowsWithTheSidewaysSpeedAndTheLockedWheels) {
  EXPECT_EQ(TyreSmoke::slideFrom(0.0f, 150.0f, 0.0f), 0.0f) << "straight on: nothing";
  EXPECT_EQ(TyreSmoke::slideFrom(1.5f, 150.0f, 0.0f), 0.0f) << "a little drift of the body";
  EXPECT_FLOAT_EQ(TyreSmoke::slideFrom(-5.25f, 150.0f, 0.0f), 0.5f) << "either way sideways";
  EXPECT_EQ(TyreSmoke::slideFrom(20.0f, 150.0f, 0.0f), 1.0f);
  EXPECT_EQ(TyreSmoke::slideFrom(0.0f, 10.0f, 1.0f), 0.0f) << "a locked wheel crawling only scrubs";
  EXPECT_FLOAT_EQ(TyreSmoke::slideFrom(0.0f, 45.0f, 1.0f), 0.5f);
}

TEST(SpeedEffects, TheSwingPointTurnsWithTheHeading) {
  const glm::vec3 behind{0.0f, 4.0f, -9.5f};
  const glm::vec3 car{2.5f, 0.0f, 560.0f};
  struct Case {
    float heading;
    glm::vec3 at;
  };
  // A positive heading turns +z toward +x, so what is behind turns from -z toward -x.
  const Case cases[] = {{0.0f, {2.5f, 4.0f, 550.5f}}, {90.0f, {-7.0f, 4.0f, 560.0f}}, {180.0f, {2.5f, 4.0f, 569.5f}}};
  for (const Case& c : cases) {
    const glm::vec3 p = ChaseSwing::swingPoint(car, c.heading, behind);
    EXPECT_NEAR(glm::distance(p, c.at), 0.0f, 1e-3f) << c.heading;
  }
}

}  // namespace
