// The chase camera keeps the duel in view: in whole headless races, whenever
// the two cars are within 60 m of each other, both show inside the frame of
// a 16:9 screen in at least 70 % of the seconds, measured by projecting them
// through the main camera once a second of race time.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/testing.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "scenes/level_scene.h"
#include "scripts/race/auto_race.h"
#include "scripts/race/game_mnger.h"
#include "scripts/state/levels.h"
#include "scripts/state/roster.h"
#include "scripts/state/tags.h"
#include "tools/balance.h"

namespace {

constexpr float kClose = 60.0f;      // metres between the cars
constexpr float kShare = 0.70f;      // of the close seconds
const glm::vec2 kScreen{1280.0f, 720.0f};

class RivalView : public eng::EngineTest {
 protected:
  RivalView() {
    eng::Prefs::setCurrent(&store_);
    registerLevels(engine());
  }
  ~RivalView() override { eng::Prefs::setCurrent(nullptr); }
  eng::Prefs store_;
};

// The car's middle, a little above its floor, inside the screen and in front
// of the camera.
bool inFrame(const eng::Camera& cam, const eng::Object& car) {
  glm::vec2 p;
  if (!cam.worldToScreen(car.transform.transformPoint({0.0f, 0.7f, 0.0f}), kScreen, p)) return false;
  return p.x >= 0.0f && p.x <= kScreen.x && p.y >= 0.0f && p.y <= kScreen.y;
}

eng::Camera* mainCamera(eng::Engine& e) {
  eng::Object* o = e.findWithTag(tags::kMainCamera);
  return o ? o->get<eng::Camera>() : nullptr;
}

TEST_F(RivalView, BothCarsAreInFrameMostOfTheTimeTheyAreClose) {
  for (int number : {1, 5, 10}) {
    const LevelSpec& level = *levelByNumber(number);
    SCOPED_TRACE(level.scene);
    int close = 0, seen = 0;
    float raceStart = -1.0f, nextSample = 0.0f;
    std::string misses;
    tools::RaceSetup setup;
    setup.car = level.weakestPassingCar;  // the closest duel the level offers
    setup.skipIntro = true;
    setup.eachFrame = [&](eng::Engine& e) {
      if (!AutoRace::st || GameMnger::mc || GameMnger::mf) return;
      const float now = e.time.time();
      if (raceStart < 0.0f) raceStart = nextSample = now;
      if (now < nextSample) return;
      nextSample += 1.0f;
      eng::Object* player = e.findWithTag(tags::kPlayer);
      eng::Object* rival = e.findWithTag(tags::kOpponent);
      eng::Camera* cam = mainCamera(e);
      if (!player || !rival || !cam) return;
      if (glm::distance(player->transform.position(), rival->transform.position()) > kClose) return;
      ++close;
      if (inFrame(*cam, *player) && inFrame(*cam, *rival)) ++seen;
      else misses += " " + std::to_string(static_cast<int>(std::lround(now - raceStart))) + "s";
    };
    tools::playRace(engine(), level, setup);
    ASSERT_GE(close, 5) << "the cars raced close for a while";
    EXPECT_GE(static_cast<float>(seen), kShare * static_cast<float>(close))
        << seen << " of " << close << " close seconds in frame; missed at" << misses;
  }
}

}  // namespace
