#pragma once
// The single-player race manager: the intro, the car-strength warning, the
// countdown, the race start, pause and resume, the results with their rewards
// and unlocks, and the ways out of the race.
#include <memory>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "scripts/race/race_flow.h"

namespace eng {
class Animation;
class Animator;
class AudioClip;
}  // namespace eng
class lookat;
struct LevelSpec;

class GameMnger : public eng::Behaviour {
  ENG_BEHAVIOUR(GameMnger)

 public:
  static constexpr float kIntroTime = race_flow::kIntroTime;
  static constexpr float kCarCheckTime = 2.0f;  // first frame to the car-strength check (chek)
  static constexpr float kCountdownTime = race_flow::kCountdownTime;
  static constexpr float kIntroLifetime = race_flow::kIntroLifetime;
  static constexpr float kFreezeFirstStep = race_flow::kFreezeFirstStep;
  static constexpr float kFreezeSecondStep = race_flow::kFreezeSecondStep;
  static constexpr float kSkipCrossFade = race_flow::kSkipCrossFade;

  // Fields in the game's declaration order.
  eng::Ref<eng::Object> MissionComplete;  // result panel of a won race
  eng::Ref<eng::Object> MissionFail;      // result panel of a lost race
  eng::Ref<eng::Object> Pause;            // pause panel
  eng::Ref<eng::Object> GamePlayUI;       // gauge and buttons; hidden until the race starts
  eng::Ref<eng::Object> Player;           // tagged "Player", found before the first frame
  eng::Ref<eng::Object> Opponent;         // tagged "Opponent", found at creation
  static bool mf;                         // the mission has failed
  static bool mc;                         // the mission is complete
  static bool p;                          // the race is paused

 private:
  bool Pchk = false;  // a delayed freeze has happened; the back key may resume
  bool pausedFrozen_ = false;  // the pause found the game frozen; its resume goes back into that freeze

 public:
  eng::Ref<eng::Object> leftwall1;  // stand until the race starts
  eng::Ref<eng::Object> leftwall2;
  eng::Ref<lookat> lt;                          // chase camera on the player's car
  std::shared_ptr<const eng::AudioClip> click;  // button click sound
  std::shared_ptr<const eng::AudioClip> winSound, lossSound;  // played as the result panel comes up
  eng::Ref<eng::Object> startCounter;           // countdown, with its audio source
  eng::Ref<eng::Object> Risk;                   // car-strength warning panel
  eng::Ref<eng::Object> skip;                   // skip-intro button
  eng::Ref<eng::Animation> ani;                 // intro animation, clip "Take 001"
  static int carLevelchecher;                   // build index to return to from the garage; 0 = none
  // Set by the level's builder: this race's row of the level table. None in
  // a race outside the ten (the tutorial level), which pays and unlocks nothing.
  const LevelSpec* level = nullptr;

 private:
  bool skpAct = false;  // the warning hid a visible skip button
  int rewardPaid_ = 0;  // cash paid for this win, 0 until then

 public:
  // The cash the win paid (what the result panel shows); 0 before a win.
  int rewardPaid() const { return rewardPaid_; }

  void describe(eng::Describer& d) override;
  void created() override;
  void start() override;
  void update() override;

  // Reported by the end triggers.
  void MissionCompleted();
  void MissionFailed();
  void MissionFailed2();

  // Bound to controls.
  void pause();
  void unpause();
  void next();
  void replay();
  void Menu();
  void go();
  void store();
  void skiped();

  // Timed calls of its own.
  void enab();
  void chek();
  void enab1();
  void dis();
  void mediation();
  void timeStop();

 private:
  race_flow::RaceParts parts();
  eng::Animator* driver() const;  // the intro's animator on the player's car
  eng::Routine storeWin();
};
