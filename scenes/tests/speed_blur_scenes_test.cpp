// Every race scene's chase camera carries the speed blur, driven by the car
// the player races: in a race it comes on once that car passes 100 km/h.
#include <gtest/gtest.h>

#include "platform/core/testing.h"
#include "platform/prefs/prefs.h"
#include "platform/render/motion_blur_effect.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scenes/level11_scene.h"
#include "scenes/level_scene.h"
#include "scripts/state/scenes.h"
#include "scripts/state/tags.h"
#include "scripts/track/speed_mapper.h"

namespace {

class SceneBlur : public eng::EngineTest {
 protected:
  SceneBlur() {
    eng::Prefs::setCurrent(&store_);
    registerLevels(engine());
    registerLevel11(engine());
  }
  ~SceneBlur() override { eng::Prefs::setCurrent(nullptr); }
  eng::Prefs store_;
};

TEST_F(SceneBlur, TheChaseCameraBlursWithTheRacedCar) {
  struct Case {
    const char* scene;
    const char* carKey;
    int car;
  };
  const Case cases[] = {{"level1", "currentcar", 3}, {"level11", "p1car", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    store_.setInt(c.carKey, c.car);
    engine().time.setTimeScale(1.0f);
    engine().loadNow(engine().scenes.indexOf(c.scene));
    frames(1);
    eng::Object* camera = engine().findWithTag(tags::kMainCamera);
    ASSERT_NE(camera, nullptr);
    auto* mapper = camera->get<speedMapper>();
    ASSERT_NE(mapper, nullptr);
    eng::Object* player = engine().findWithTag(tags::kPlayer);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(mapper->rc.get(), player->get<eng::VehicleController>()) << "the car that races";
    EXPECT_EQ(mapper->mb.get(), camera->get<eng::MotionBlurEffect>());
    // Off through the intro; once the race has the car past 100 km/h, on.
    auto* vc = player->get<eng::VehicleController>();
    vc->autoGearbox = true;  // nobody taps the gear-up control here
    bool offWhileSlow = true;
    for (int i = 0; i < 60 * 40 && vc->speedKmh <= 101.0f; ++i) {
      frames(1);
      offWhileSlow = offWhileSlow && (vc->speedKmh > 100.0f || mapper->mb->amount == 0.0f);
    }
    ASSERT_GT(vc->speedKmh, 101.0f) << "the race got going";
    frames(5);
    EXPECT_TRUE(offWhileSlow);
    EXPECT_GT(mapper->mb->amount, 0.0f);
  }
}

}  // namespace
