#pragma once
// A tiny single-player level for the race-manager tests: the race manager
// with its panels, the player's car (chase camera, animator), the opponent,
// the main camera with its follower, and empty "menu", "store" and "levels"
// scenes to leave to. Each test gets its own engine and an in-memory store.
#include <memory>
#include <string>

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/testing.h"
#include "platform/prefs/prefs.h"
#include "platform/render/look_at_follower.h"
#include "scripts/race/game_mnger.h"
#include "scripts/state/levels.h"
#include "scripts/state/scenes.h"
#include "scripts/track/lookat.h"

namespace racetest {

// Binary-exact frame time, so timed calls land on predictable frames.
inline constexpr float kDt = 1.0f / 64.0f;

inline std::shared_ptr<const eng::AudioClip> shortClip(const char* name, float seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * eng::AudioClip::kSampleRate), 0.1f);
  return eng::AudioClip::fromFloat(name, samples);
}

struct Level {
  GameMnger* gm = nullptr;
  eng::Object* player = nullptr;
  eng::Object* opponent = nullptr;
  eng::Object* camera = nullptr;
  eng::LookAtFollower* follower = nullptr;
  lookat* chase = nullptr;
  eng::Animator* animator = nullptr;
  eng::Object* missionComplete = nullptr;
  eng::Object* missionFail = nullptr;
  eng::Object* pausePanel = nullptr;
  eng::Object* ui = nullptr;
  eng::Object* risk = nullptr;
  eng::Object* skip = nullptr;
  eng::Object* startCounter = nullptr;
  eng::AudioSource* countdownSound = nullptr;
  eng::Object* wall1 = nullptr;
  eng::Object* wall2 = nullptr;
  eng::Object* intro = nullptr;
  eng::Animation* introAnim = nullptr;
};

// Builds the level's objects in the engine's current scene; the race manager
// gets the level table's row, as the real builder hands it (none for a scene
// outside the ten).
inline Level buildLevel(eng::Engine& e, const LevelSpec* level) {
  Level lv;
  auto panel = [&](const char* name, bool active) {
    eng::Object& o = e.createObject(name);
    o.setActive(active);
    return &o;
  };
  lv.player = &e.createObject("PlayerCar");
  lv.player->tag = "Player";
  lv.chase = &lv.player->add<lookat>();
  eng::Object* driverRig = lv.player->createChild("DriverRig");
  lv.animator = &driverRig->add<eng::Animator>();
  auto still = std::make_shared<eng::AnimationClip>("still");
  still->position("", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 0}}});
  lv.animator->addState("intro", still);
  lv.animator->addState("startend", still);

  lv.opponent = &e.createObject("OpponentCar");
  lv.opponent->tag = "Opponent";

  lv.camera = &e.createObject("Main Camera");
  lv.camera->tag = "MainCamera";
  lv.follower = &lv.camera->add<eng::LookAtFollower>();

  lv.missionComplete = panel("MissionComplete", false);
  lv.missionFail = panel("MissionFail", false);
  lv.pausePanel = panel("Pause", false);
  lv.ui = panel("GamePlayUI", true);
  lv.risk = panel("Risk", false);
  lv.skip = panel("Skip", true);
  lv.startCounter = panel("StartCounter", false);
  lv.countdownSound = &lv.startCounter->add<eng::AudioSource>();
  lv.countdownSound->clip = shortClip("countdown", 30.0f);  // outlasts every test
  lv.wall1 = panel("LeftWall1", true);
  lv.wall2 = panel("LeftWall2", true);
  lv.intro = panel("Intro", true);
  lv.introAnim = &lv.intro->add<eng::Animation>();
  lv.introAnim->playAutomatically = false;
  lv.introAnim->addClip(still, "Take 001");

  eng::Object& manager = e.createObject("GameManager");
  GameMnger& gm = manager.add<GameMnger>();
  gm.MissionComplete = lv.missionComplete;
  gm.MissionFail = lv.missionFail;
  gm.Pause = lv.pausePanel;
  gm.GamePlayUI = lv.ui;
  gm.leftwall1 = lv.wall1;
  gm.leftwall2 = lv.wall2;
  gm.click = shortClip("click", 0.05f);
  gm.startCounter = lv.startCounter;
  gm.Risk = lv.risk;
  gm.skip = lv.skip;
  gm.ani = lv.introAnim;
  gm.level = level;
  lv.gm = &gm;
  return lv;
}

class LevelTest : public eng::EngineTest {
 protected:
  LevelTest() {
    eng::Prefs::setCurrent(&prefs);
    for (auto [index, name] : {std::pair{scenes::kMenuIndex, scenes::kMenu}, std::pair{scenes::kStoreIndex, scenes::kStore},
                               std::pair{scenes::kLevelsIndex, scenes::kLevels}})
      engine().scenes.add(index, std::string(name), [](eng::Engine&) {});
  }
  ~LevelTest() override {
    engine_.reset();
    eng::Prefs::setCurrent(nullptr);
  }

  // Adds a level scene under this build index and name, and loads it now.
  void loadLevel(int index, const std::string& name) {
    engine().scenes.add(index, name, [this, name](eng::Engine& e) { lv = buildLevel(e, levelByScene(name)); });
    engine().loadNow(index);
  }
  // Runs frames covering this many seconds of real time.
  void runFor(float seconds) { frames(static_cast<int>(seconds / kDt + 0.5f), kDt); }
  float timeScale() { return engine().time.timeScale(); }

  eng::Prefs prefs;  // in memory
  Level lv;
};

}  // namespace racetest
