// Past the fog's end a fogged mesh is left out when the sky drawn there
// instead looks the same: never nearer than that end, never where the sun's
// glow or disc would show through.
#include "platform/render/haze.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace eng {
namespace {

TEST(Haze, OnlyBoxesWhollyPastTheFogsEndAndAwayFromTheSunAreLost) {
  const glm::vec3 eye(0.0f, 2.0f, 0.0f);
  const glm::vec3 sunAhead = glm::normalize(glm::vec3(0.0f, 0.2f, 1.0f));
  const glm::vec3 sunBehind = glm::normalize(glm::vec3(0.0f, 0.4f, -1.0f));
  const glm::vec3 white(1.0f), moon(0.35f, 0.39f, 0.52f);  // the night level's
  const WorldBox far{{0.0f, 20.0f, 1100.0f}, {80.0f, 25.0f, 75.0f}};  // a stretch of buildings down the road
  struct Case {
    const char* what;
    WorldBox box;
    float fogEnd;
    glm::vec3 sunDir, sunColor;
    bool lost;
  };
  const Case cases[] = {
      {"past the end, the sun behind the eye", far, 900.0f, sunBehind, white, true},
      {"past the end, the sun just above it", far, 900.0f, sunAhead, white, false},
      {"straddling the end", far, 1050.0f, sunBehind, white, false},
      {"no fog", far, 0.0f, sunBehind, white, false},
      {"the sun at 60 degrees", far, 900.0f, glm::normalize(glm::vec3(0.0f, 1.7f, 1.0f)), white, true},
      {"a dim moon at 45 degrees", far, 900.0f, glm::normalize(glm::vec3(0.0f, 1.0f, 1.0f)), moon, true},
      {"the sun at 45 degrees", far, 900.0f, glm::normalize(glm::vec3(0.0f, 1.0f, 1.0f)), white, false},
      {"a huge box reaching round to the sun", WorldBox{{1500.0f, 0.0f, 0.0f}, {600.0f, 600.0f, 1500.0f}}, 900.0f,
       glm::vec3(0.0f, 0.0f, 1.0f), white, false},
      {"the eye inside", WorldBox{eye, {2000.0f, 2000.0f, 2000.0f}}, 900.0f, sunBehind, white, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lostInHaze(c.box, eye, c.fogEnd, c.sunDir, c.sunColor), c.lost) << c.what;
}

}  // namespace
}  // namespace eng
