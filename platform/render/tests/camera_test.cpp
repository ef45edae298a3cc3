// The camera looks along its object's +z with +x to the right of the screen
// and +y up, and turns with its object.
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "platform/core/testing.h"
#include "platform/render/look_at_follower.h"

namespace eng {
namespace {

class CameraTest : public EngineTest {
 protected:
  Camera& makeCamera() {
    Object& o = engine().createObject("Cam");
    return o.add<Camera>();
  }
};

TEST_F(CameraTest, WorldPointsLandWhereAPlayerExpects) {
  Camera& cam = makeCamera();
  const glm::vec2 screen(1280, 720);
  struct Case {
    const char* what;
    glm::vec3 world;
    bool right, up;
  } cases[] = {
      {"ahead, right and up", {3, 2, 10}, true, true},
      {"ahead, left and down", {-3, -2, 10}, false, false},
  };
  for (const Case& c : cases) {
    glm::vec2 px;
    ASSERT_TRUE(cam.worldToScreen(c.world, screen, px)) << c.what;
    EXPECT_EQ(px.x > 640.0f, c.right) << c.what;
    EXPECT_EQ(px.y < 360.0f, c.up) << c.what;
  }
  glm::vec2 px;
  EXPECT_FALSE(cam.worldToScreen({0, 0, -10}, screen, px)) << "behind";
  ASSERT_TRUE(cam.worldToScreen({0, 0, 10}, screen, px));
  EXPECT_NEAR(px.x, 640.0f, 1e-2f);
  EXPECT_NEAR(px.y, 360.0f, 1e-2f);

  // Turned 90 degrees about y, the camera faces +x.
  cam.transform().setEulerAngles({0, 90, 0});
  ASSERT_TRUE(cam.worldToScreen({10, 0, 0}, screen, px));
  EXPECT_NEAR(px.x, 640.0f, 1e-2f);
}

TEST_F(CameraTest, LookAtFollowerTurnsTowardItsTargetOnlyWhileEnabled) {
  Camera& cam = makeCamera();
  auto& follow = cam.object().add<LookAtFollower>();
  Object& target = engine().createObject("Target");
  target.transform.setPosition({10, 0, 0});
  frames(1);
  EXPECT_NEAR(cam.transform().forward().z, 1.0f, 1e-5f) << "no target yet: nothing turns";

  follow.SetTarget(target.transform);
  frames(1);
  EXPECT_NEAR(cam.transform().forward().x, 1.0f, 1e-4f);

  follow.setEnabled(false);
  target.transform.setPosition({0, 0, -10});
  frames(1);
  EXPECT_NEAR(cam.transform().forward().x, 1.0f, 1e-4f) << "disabled: stays put";

  follow.setEnabled(true);
  frames(1);
  EXPECT_NEAR(cam.transform().forward().z, -1.0f, 1e-4f);

  engine().destroy(target);
  frames(2);  // a destroyed target reads as missing: no crash, no turn
  EXPECT_NEAR(cam.transform().forward().z, -1.0f, 1e-4f);
}

}  // namespace
}  // namespace eng
