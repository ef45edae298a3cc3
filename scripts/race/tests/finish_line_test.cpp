#include "scripts/race/finish_line.h"

#include <gtest/gtest.h>

#include "platform/core/testing.h"
#include "platform/physics/collider.h"
#include "platform/render/look_at_follower.h"

namespace {

class FinishLineTest : public eng::EngineTest {
 protected:
  void SetUp() override {
    engine().scenes.add(3, "level1", [this](eng::Engine& e) {
      car = &e.createObject("Car");
      car->tag = "Player";
      hidden = car->createChild("GameObject");
      body = &car->createChild("Body")->add<eng::BoxCollider>();
      eng::Object& rival = e.createObject("Rival");
      rival.tag = "Opponent";
      rivalBody = &rival.add<eng::BoxCollider>();
      rival.createChild("GameObject");
      cam = &e.createObject("FinishCam");
      cam->setActive(false);
      follower = &cam->add<eng::LookAtFollower>();
      line = &e.createObject("FinishLine").add<FinishLine>();
      line->cam = cam;
    });
    engine().loadNow(3);
    frames(1);
  }
  eng::Object *car = nullptr, *hidden = nullptr, *cam = nullptr;
  eng::Collider *body = nullptr, *rivalBody = nullptr;
  eng::LookAtFollower* follower = nullptr;
  FinishLine* line = nullptr;
};

TEST_F(FinishLineTest, PlayerCrossingSwitchesToTheFinishCamera) {
  line->triggerEntered(*rivalBody);
  EXPECT_FALSE(cam->activeSelf());
  line->triggerEntered(*body);
  EXPECT_TRUE(cam->activeSelf());
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_EQ(follower->target.get(), car);
}

}  // namespace
