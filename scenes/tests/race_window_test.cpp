// A race in a real window (under Xvfb): a frame taken a few seconds after
// the start shows both cars, the road and the HUD, checked by its pixels and
// kept as artifacts/race_in_progress.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/testing.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui.h"
#include "scenes/level_scene.h"
#include "scripts/state/levels.h"
#include "tools/race_bot.h"
#include "scripts/race/auto_race.h"
#include "scripts/race/game_mnger.h"
#include "scripts/state/scenes.h"

#include "scenes/tests/race_window_fixture.h"

namespace {

using racewin::Pixel;
using racewin::RaceWindow;

TEST_F(RaceWindow, ARaceInProgressShowsBothCarsTheRoadAndTheHud) {
  engine().loadNow(scenes::levelIndex(1));
  tools::RaceBot bot;
  bot.shift = tools::ShiftStyle::Perfect;
  frames(1);
  engine().findObjectOfType<GameMnger>()->skiped();
  // Four seconds into the race: both cars under way, the HUD up.
  for (int i = 0; i < 60 * 20 && !AutoRace::st; ++i) {
    bot.beforeFrame(engine());
    frames(1);
  }
  ASSERT_TRUE(AutoRace::st);
  for (int i = 0; i < 60 * 4; ++i) {
    bot.beforeFrame(engine());
    frames(1);
  }
  openWindow();
  drawnFrame();
  drawnFrame();
  std::filesystem::create_directories("artifacts");
  std::string error;
  EXPECT_TRUE(renderer_->saveScreenshot("artifacts/race_in_progress.png", error)) << error;
  // Frozen from here, so that only what a check hides changes.
  engine().time.setTimeScale(0.0f);
  drawnFrame();

  eng::Object* player = engine().findWithTag("Player");
  eng::Object* opponent = engine().findWithTag("Opponent");
  ASSERT_TRUE(player && opponent);
  EXPECT_GT(pixelsOf(*player), 2000) << "the player's car fills a good part of the frame";
  EXPECT_GT(pixelsOf(*opponent), 150) << "the opponent's car shows beside it";

  // The road: grey asphalt beside the player's car, toward the camera.
  eng::Camera* cam = renderer_->mainCamera();
  ASSERT_NE(cam, nullptr);
  int grey = 0, samples = 0;
  for (float dz : {-12.0f, -8.0f, 8.0f, 12.0f}) {
    glm::vec2 p;
    const glm::vec3 world = player->transform.position() + glm::vec3(1.6f, 0.0f, dz);  // between the tyre marks and the edge line
    if (!cam->worldToScreen(world, glm::vec2(width_, height_), p)) continue;
    ++samples;
    const Pixel px = at(p);
    if (std::abs(px.r - px.g) < 24 && std::abs(px.g - px.b) < 24 && px.luma() > 25 && px.luma() < 150) ++grey;
  }
  EXPECT_GE(samples, 3);
  EXPECT_GE(grey, samples - 1) << "asphalt around the car";

  // The HUD: the dial's dark face, the green gear-up control, the progress bar.
  const Pixel face = at(uiPoint("Canvas/GamePlayUI/Dial", {0.5f, 0.78f}));
  EXPECT_LT(face.luma(), 70) << "the dial face";
  const Pixel shift = at(uiPoint("Canvas/GamePlayUI/Controls/GearUp", {0.5f, 0.2f}));
  EXPECT_GT(shift.g, shift.r + 40) << "the gear-up control";
  EXPECT_GT(shift.g, shift.b + 30);
  const Pixel bar = at(uiPoint("Canvas/GamePlayUI/Progress/Track", {0.3f, 0.5f}));
  EXPECT_LT(bar.luma(), 90) << "the progress bar's track";
}

}  // namespace
