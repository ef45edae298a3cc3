#pragma once
// A tiny two-player level for the race-manager and trigger tests: the race
// manager with its panels and name labels, both players' cars, the camera
// rig with the two-player chase camera and the intro's animator, the main
// camera with its follower, and an empty "menu" to leave to. Each test gets
// its own engine and an in-memory store.
#include <memory>
#include <string>

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/testing.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/look_at_follower.h"
#include "platform/ui/text.h"
#include "scripts/multiplayer/game_mngermul.h"
#include "scripts/state/scenes.h"
#include "scripts/track/lookatmul.h"

namespace multest {

// Binary-exact frame time, so timed calls land on predictable frames.
inline constexpr float kDt = 1.0f / 64.0f;

inline std::shared_ptr<const eng::AudioClip> shortClip(const char* name, float seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * eng::AudioClip::kSampleRate), 0.1f);
  return eng::AudioClip::fromFloat(name, samples);
}

struct Level11 {
  GameMngermul* gm = nullptr;
  eng::Object* car1 = nullptr;  // tagged "Player"
  eng::Object* car2 = nullptr;  // tagged "player1"
  eng::Object* rig = nullptr;
  lookatmul* chase = nullptr;
  eng::Animator* animator = nullptr;  // on a child of the rig
  eng::Object* camera = nullptr;
  eng::LookAtFollower* follower = nullptr;
  eng::Object* missionComplete = nullptr;
  eng::Object* pausePanel = nullptr;
  eng::Object* ui = nullptr;
  eng::Object* skip = nullptr;
  eng::Object* startCounter = nullptr;
  eng::Object* wall1 = nullptr;
  eng::Object* wall2 = nullptr;
  eng::Object* intro = nullptr;
  eng::Animation* introAnim = nullptr;
  eng::Text* winnerName = nullptr;
  eng::Text* names[4] = {};  // player1name, player2name, player1nameUI, player2nameUI
};

inline Level11 buildLevel11(eng::Engine& e) {
  Level11 lv;
  auto panel = [&](const char* name, bool active) {
    eng::Object& o = e.createObject(name);
    o.setActive(active);
    return &o;
  };
  auto text = [&](const char* name, const char* initial) {
    eng::Text& t = e.createObject(name).add<eng::Text>();
    t.text = initial;
    return &t;
  };
  lv.car1 = &e.createObject("Car1");
  lv.car1->tag = "Player";
  lv.car1->createChild("GameObject");
  lv.car2 = &e.createObject("Car2");
  lv.car2->tag = "player1";
  lv.car2->createChild("GameObject");
  lv.car2->transform.setPosition({-2.5f, 0.0f, 0.0f});
  lv.car1->transform.setPosition({2.5f, 0.0f, 0.0f});

  lv.rig = lv.car1->createChild("CameraRig");
  lv.chase = &lv.rig->add<lookatmul>();
  auto still = std::make_shared<eng::AnimationClip>("still");
  still->position("", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 0}}});
  lv.animator = &lv.rig->createChild("IntroRig")->add<eng::Animator>();
  lv.animator->addState("intro", still);
  lv.animator->addState("startend", still);

  lv.camera = &e.createObject("Main Camera");
  lv.camera->tag = "MainCamera";
  lv.follower = &lv.camera->add<eng::LookAtFollower>();

  lv.missionComplete = panel("MissionComplete", false);
  lv.pausePanel = panel("Pause", false);
  lv.ui = panel("GamePlayUI", true);
  lv.skip = panel("Skip", true);
  lv.startCounter = panel("StartCounter", false);
  lv.wall1 = panel("LeftWall1", true);
  lv.wall2 = panel("LeftWall2", true);
  lv.intro = panel("Intro", true);
  lv.introAnim = &lv.intro->add<eng::Animation>();
  lv.introAnim->playAutomatically = false;
  lv.introAnim->addClip(still, "Take 001");
  lv.winnerName = text("WinnerName", "winner");
  lv.names[0] = text("P1Name", "scene1");
  lv.names[1] = text("P2Name", "scene2");
  lv.names[2] = text("P1NameUI", "scene3");
  lv.names[3] = text("P2NameUI", "scene4");

  GameMngermul& gm = e.createObject("GameManager").add<GameMngermul>();
  gm.MissionComplete = lv.missionComplete;
  gm.Pause = lv.pausePanel;
  gm.GamePlayUI = lv.ui;
  gm.lt = lv.chase;
  gm.click = shortClip("click", 0.05f);
  gm.startCounter = lv.startCounter;
  gm.winnerName = lv.winnerName;
  gm.skip = lv.skip;
  gm.leftwall1 = lv.wall1;
  gm.leftwall2 = lv.wall2;
  gm.player1name = lv.names[0];
  gm.player2name = lv.names[1];
  gm.player1nameUI = lv.names[2];
  gm.player2nameUI = lv.names[3];
  gm.ani = lv.introAnim;
  lv.gm = &gm;
  return lv;
}

class Level11Test : public eng::EngineTest {
 protected:
  Level11Test() {
    eng::Prefs::setCurrent(&prefs);
    engine().scenes.add(scenes::kMenuIndex, std::string(scenes::kMenu), [](eng::Engine&) {});
    engine().scenes.add(scenes::kLevel11Index, std::string(scenes::kLevel11),
                        [this](eng::Engine& e) { lv = buildLevel11(e); });
  }
  ~Level11Test() override {
    engine_.reset();
    eng::Prefs::setCurrent(nullptr);
  }

  void loadLevel() { engine().loadNow(scenes::kLevel11Index); }
  void runFor(float seconds) { frames(static_cast<int>(seconds / kDt + 0.5f), kDt); }
  float timeScale() { return engine().time.timeScale(); }
  void pressBack() {
    // Down in one frame, up in the next, as a finger on a key does.
    eng::Input::of(engine()).keyEvent(eng::Key::Escape, true);
    frames(1, kDt);
    eng::Input::of(engine()).keyEvent(eng::Key::Escape, false);
    frames(1, kDt);
  }

  eng::Prefs prefs;  // in memory
  Level11 lv;
};

}  // namespace multest
