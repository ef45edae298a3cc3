// A race in a real window (under Xvfb): a frame taken a few seconds after
// the start shows both cars, the road and the HUD, checked by its pixels and
// kept as artifacts/race_in_progress.png; the two-player race likewise, as
// artifacts/level11_in_progress.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/mesh.h"
#include "platform/render/camera.h"
#include "platform/render/window.h"
#include "scenes/level11_scene.h"
#include "scenes/level_scene.h"
#include "scenes/tests/race_window_fixture.h"
#include "scripts/multiplayer/game_mngermul.h"
#include "scripts/state/keys.h"
#include "scripts/state/levels.h"
#include "tools/race_bot.h"
#include "scripts/race/auto_race.h"
#include "scripts/race/game_mnger.h"
#include "scripts/state/scenes.h"

namespace {

using racewin::Pixel;

// Both races: the fixture's single-player levels and the two-player "level11".
class RaceWindow : public racewin::RaceWindow {
 protected:
  RaceWindow() { registerLevel11(engine()); }
};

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

// Mid-race in the two-player level: both cars with their names over them,
// both dials with their needles, both names and both players' controls.
TEST_F(RaceWindow, ATwoPlayerRaceShowsBothCarsDialsNamesAndControls) {
  store_.setString(keys::kP1, "Ann");
  store_.setString(keys::kP2, "Bob");
  store_.setInt(keys::kP2Car, 1);
  engine().loadNow(scenes::kLevel11Index);
  tools::RaceBot bot;
  bot.shift = tools::ShiftStyle::Perfect;
  bot.shift2 = tools::ShiftStyle::Perfect;
  frames(1);
  engine().findObjectOfType<GameMngermul>()->skiped();
  for (int i = 0; i < 60 * 20 && !AutoRace::st; ++i) frames(1);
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
  EXPECT_TRUE(renderer_->saveScreenshot("artifacts/level11_in_progress.png", error)) << error;
  engine().time.setTimeScale(0.0f);
  drawnFrame();

  eng::Object* first = engine().findWithTag("Player");
  eng::Object* second = engine().findWithTag("player1");
  ASSERT_TRUE(first && second);
  EXPECT_GT(pixelsOf(*first), 800) << "the first player's car";
  EXPECT_GT(pixelsOf(*second), 800) << "the second player's car";
  // The names over the cars: the pixels round each label's point that go
  // when the label is hidden.
  for (const char* name : {"gtr_p1/NameLabel", "skyline_p2/NameLabel"}) {
    eng::Object* label = engine().findPath(name);
    ASSERT_NE(label, nullptr) << name;
    glm::vec2 p;
    ASSERT_TRUE(renderer_->mainCamera()->worldToScreen(label->transform.position(), glm::vec2(width_, height_), p))
        << name;
    const std::vector<uint8_t> with = pixels_;
    label->setActive(false);
    drawnFrame();
    label->setActive(true);
    int changed = 0;
    for (int y = std::max(0, static_cast<int>(p.y) - 30); y < std::min(height_, static_cast<int>(p.y) + 30); ++y)
      for (int x = std::max(0, static_cast<int>(p.x) - 80); x < std::min(width_, static_cast<int>(p.x) + 80); ++x) {
        const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
        changed += std::abs(with[i] - pixels_[i]) + std::abs(with[i + 1] - pixels_[i + 1]) > 40;
      }
    pixels_ = with;
    EXPECT_GT(changed, 150) << name << ": the player's name over the car";
  }
  for (const char* path : {"Canvas/GamePlayUI/P1Dial", "Canvas/GamePlayUI/P2Dial"})
    EXPECT_GT(uiPixels(path), 20000) << path;
  for (const char* path : {"Canvas/GamePlayUI/P1Dial/P1Needle/Bar", "Canvas/GamePlayUI/P2Dial/P2Needle/Bar"})
    EXPECT_GT(uiPixels(path), 600) << path << ": the needle";
  for (const char* path : {"Canvas/GamePlayUI/P1Name", "Canvas/GamePlayUI/P2Name"})
    EXPECT_GT(uiPixels(path), 300) << path;
  for (const char* path : {"Canvas/GamePlayUI/P1GearUp", "Canvas/GamePlayUI/P2GearUp"}) {
    EXPECT_GT(uiPixels(path), 20000) << path;
    const Pixel shift = at(uiPoint(path, {0.5f, 0.2f}));
    EXPECT_GT(shift.g, shift.r + 40) << path << ": the green gear-up control";
  }
  // Each player's control on that player's half of the screen.
  EXPECT_LT(uiPoint("Canvas/GamePlayUI/P1GearUp", {1.0f, 0.5f}).x, width_ * 0.5f);
  EXPECT_GT(uiPoint("Canvas/GamePlayUI/P2GearUp", {0.0f, 0.5f}).x, width_ * 0.5f);
}

// The roadside and the mountains are drawOnly: once drawn they live on in
// the renderer's GPU copies alone. A replay of the level in the same window
// reuses those very meshes; a new window's renderer, which never had them,
// gets the level's scenery made again and draws as much of it.
TEST_F(RaceWindow, SceneryFreedOnceDrawnIsReusedByAReplayAndMadeAgainForANewWindow) {
  auto scenery = [&] {
    std::vector<std::shared_ptr<const eng::MeshData>> meshes;
    eng::Object* land = engine().findPath("Scenery/Land");
    if (!land) return meshes;
    for (const auto& piece : land->children())
      if (auto* f = piece->get<eng::MeshFilter>()) meshes.push_back(f->sharedMesh());
    return meshes;
  };
  auto freedYetDrawn = [&](const std::vector<std::shared_ptr<const eng::MeshData>>& meshes) {
    int n = 0;
    for (const auto& m : meshes) {
      if (!m->released) continue;
      EXPECT_TRUE(m->positions.empty() && m->colors.empty() && m->indices.empty());
      EXPECT_TRUE(renderer_->holdsGpuCopy(m));
      ++n;
    }
    return n;
  };
  engine().loadNow(scenes::levelIndex(4));
  openWindow();
  drawnFrame();
  const auto first = scenery();
  ASSERT_GT(first.size(), 3u);
  EXPECT_GE(freedYetDrawn(first), static_cast<int>(first.size()) - 1) << "all but the ground plane";
  const int drawn = renderer_->stats().meshesDrawn;

  engine().loadNow(scenes::levelIndex(4));
  drawnFrame();
  EXPECT_EQ(scenery(), first) << "a replay shares the level's meshes";

  renderer_->setWindow(nullptr);
  window_.reset();
  openWindow();
  engine().loadNow(scenes::levelIndex(4));
  drawnFrame();
  const auto again = scenery();
  ASSERT_EQ(again.size(), first.size());
  for (size_t i = 0; i < again.size(); ++i) {
    if (first[i]->released) {
      EXPECT_NE(again[i].get(), first[i].get()) << "piece " << i << " made again";
    }
  }
  EXPECT_GE(freedYetDrawn(again), static_cast<int>(again.size()) - 1);
  EXPECT_EQ(renderer_->stats().meshesDrawn, drawn) << "the new window draws the same scene";
}

}  // namespace
