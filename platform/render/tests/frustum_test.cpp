// Culling keeps what the camera can see and drops what it cannot, for boxes
// placed by moved, turned and scaled objects.
#include "platform/render/frustum.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace eng {
namespace {

// GL eye space: looking down -z, 90 degrees vertical, 16:9.
const glm::mat4 kViewProj = glm::perspective(glm::radians(90.0f), 16.0f / 9.0f, 0.5f, 200.0f);

TEST(Frustum, BoxesInsideOutsideAndAcrossThePlanes) {
  const Frustum f(kViewProj);
  struct Case {
    const char* what;
    glm::vec3 center;
    float half;
    bool visible;
  } cases[] = {
      {"straight ahead", {0, 0, -10}, 1, true},
      {"behind the camera", {0, 0, 10}, 1, false},
      {"far off to the right", {100, 0, -10}, 1, false},
      {"just past the left edge, touching it", {-18.6f, 0, -10}, 1, true},
      {"above the top edge", {0, 30, -10}, 1, false},
      {"beyond the far plane", {0, 0, -260}, 1, false},
      {"huge box around the camera", {0, 0, 0}, 500, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(f.intersectsWorldBox(c.center, glm::vec3(c.half)), c.visible) << c.what;
}

TEST(Frustum, PlacedBoxesUseTheirMatrix) {
  const Frustum f(kViewProj);
  const glm::vec3 lo(-1.0f), hi(1.0f);
  // A unit box moved behind the camera is culled; the same box turned half
  // round about y (which maps -z onto +z) from behind comes back into view.
  const glm::mat4 behind = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 10));
  EXPECT_FALSE(f.intersects(lo, hi, behind));
  const glm::mat4 turned = glm::rotate(glm::mat4(1.0f), glm::radians(180.0f), glm::vec3(0, 1, 0)) * behind;
  EXPECT_TRUE(f.intersects(lo, hi, turned));
  // A long thin box beside the view reaches into it once scaled along x.
  const glm::mat4 aside = glm::translate(glm::mat4(1.0f), glm::vec3(40, 0, -10));
  EXPECT_FALSE(f.intersects(lo, hi, aside));
  EXPECT_TRUE(f.intersects(lo, hi, glm::scale(aside, glm::vec3(30, 1, 1))));
}

// The renderer draws opaque things by the distance to their placed bounds,
// nearest first, so that hidden pixels fail the depth test before shading.
TEST(WorldBox, DistanceRanksLongAndOverlappingThingsByWhereTheyLie) {
  const glm::vec3 eye(2.5f, 3.0f, 600.0f);
  auto placed = [](glm::vec3 lo, glm::vec3 hi, glm::vec3 at) {
    return worldBox(lo, hi, glm::translate(glm::mat4(1.0f), at));
  };
  // A road section 1,700 m long whose origin is 700 m behind the camera,
  // under the camera; a second one overlapping it 1.8 cm higher; the ground
  // just below both; a building 60 m ahead.
  const WorldBox road = placed({-21, 0, 0}, {21, 0, 1700}, {0, 0.010f, -118});
  const WorldBox upper = placed({-21, 0, 0}, {21, 0, 1700}, {0, 0.028f, -376});
  const WorldBox ground = placed({-4000, 0, -4000}, {4000, 0, 4000}, {0, -0.04f, 450});
  const WorldBox building = placed({-10, 0, -10}, {10, 30, 10}, {40, 0, 670});
  EXPECT_NEAR(road.distanceTo(eye), 2.99f, 1e-4f);
  EXPECT_LT(upper.distanceTo(eye), road.distanceTo(eye)) << "the surface on top first";
  EXPECT_LT(road.distanceTo(eye), ground.distanceTo(eye)) << "the ground under the road after it";
  EXPECT_LT(road.distanceTo(eye), building.distanceTo(eye));
  // Inside a box is no distance; past a corner, the straight line to it.
  EXPECT_EQ(placed({-1, -1, -1}, {1, 1, 1}, eye).distanceTo(eye), 0.0f);
  EXPECT_NEAR(placed({-1, -1, -1}, {1, 1, 1}, {0, 0, 0}).distanceTo({4, 5, 1}), 5.0f, 1e-5f);
  // Scaled and turned boxes measure by their world extent.
  const WorldBox turned = worldBox({0, 0, 0}, {10, 1, 1}, glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 1, 0}));
  EXPECT_NEAR(turned.distanceTo({0, 0.5f, -12}), 2.0f, 1e-4f);
}

}  // namespace
}  // namespace eng
