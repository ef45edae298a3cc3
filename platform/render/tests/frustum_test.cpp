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

}  // namespace
}  // namespace eng
