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
#include "scripts/race/drifting.h"
#include "scripts/race/game_mnger.h"
#include "scripts/state/levels.h"
#include "scripts/state/roster.h"
#include "scripts/state/tags.h"
#include "scripts/track/track_layout.h"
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

// Coming out of the turn the camera goes round the car, never over it: in
// every frame from the end of the turn to the finish line it stays clear of
// the roof (a view from straight above hides the road and the rival).
TEST_F(RivalView, AfterTheTurnTheCameraNeverPassesOverTheCar) {
  constexpr float kClearOfTheRoof = 4.0f;  // m, across the ground from the car's middle
  for (int number : {1, 6}) {
    const LevelSpec& level = *levelByNumber(number);
    SCOPED_TRACE(level.scene);
    int frames = 0;
    float nearest = 1e9f;
    tools::RaceSetup setup;
    setup.car = level.weakestPassingCar;
    setup.skipIntro = true;
    setup.eachFrame = [&](eng::Engine& e) {
      eng::Object* player = e.findWithTag(tags::kPlayer);
      eng::Object* cam = e.findWithTag(tags::kMainCamera);
      if (!player || !cam || cam->name != "MainCamera") return;  // the finish camera has taken over
      const Drifting* drift = player->get<Drifting>();
      if (!drift || !drift->Drifted2) return;
      glm::vec3 d = cam->transform.position() - player->transform.position();
      d.y = 0.0f;
      nearest = std::min(nearest, glm::length(d));
      ++frames;
    };
    tools::playRace(engine(), level, setup);
    ASSERT_GT(frames, 300) << "the run home was watched";
    EXPECT_GT(nearest, kClearOfTheRoof);
  }
}

// A close finish is seen from the side: on the hardest level the weakest
// car that passes wins it by a hair, and as it comes to the finish line the
// camera stands out beside it, level with the two, with both in the picture.
TEST_F(RivalView, ACloseFinishIsSeenFromTheSide) {
  const LevelSpec& level = *levelByNumber(10);
  bool looked = false;
  tools::RaceSetup setup;
  setup.car = level.weakestPassingCar;
  setup.skipIntro = true;
  setup.eachFrame = [&](eng::Engine& e) {
    eng::Object* player = e.findWithTag(tags::kPlayer);
    eng::Object* rival = e.findWithTag(tags::kOpponent);
    eng::Camera* cam = mainCamera(e);
    if (looked || !player || !rival || !cam || cam->object().name != "MainCamera") return;
    const glm::vec3 p = player->transform.position();
    if (player->transform.forward().z >= 0.0f || p.z > track::kFinishLineZ + 5.0f) return;
    looked = true;
    const glm::vec3 c = cam->object().transform.position();
    EXPECT_GT(c.x - p.x, 4.5f) << "out beside the car";
    EXPECT_LT(std::fabs(c.z - p.z), 7.0f) << "level with it, not behind it";
    EXPECT_TRUE(inFrame(*cam, *player));
    EXPECT_TRUE(inFrame(*cam, *rival));
    EXPECT_LT(std::fabs(rival->transform.position().z - p.z), 10.0f) << "a close finish";
  };
  tools::playRace(engine(), level, setup);
  EXPECT_TRUE(looked) << "the car came to the finish line";
}

}  // namespace
