#pragma once
// The two-player race manager: the same intro, countdown, race start, pause
// and resume as the single-player race, and a result panel naming the player
// whose car reached the end point first. No car-strength warning, no loss,
// no reward, no unlock, no advert.
#include <memory>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "scripts/race/race_flow.h"

namespace eng {
class Animation;
class Animator;
class AudioClip;
class Text;
}  // namespace eng
class lookatmul;

class GameMngermul : public eng::Behaviour {
  ENG_BEHAVIOUR(GameMngermul)

 public:
  static constexpr float kIntroTime = race_flow::kIntroTime;
  static constexpr float kCountdownTime = race_flow::kCountdownTime;
  static constexpr float kIntroLifetime = race_flow::kIntroLifetime;
  static constexpr float kFreezeFirstStep = race_flow::kFreezeFirstStep;
  static constexpr float kFreezeSecondStep = race_flow::kFreezeSecondStep;
  static constexpr float kSkipCrossFade = race_flow::kSkipCrossFade;
  static constexpr const char* kWinsSuffix = "  wins";  // after the winner's name, two spaces
  static constexpr int kDeadHeat = 3;                    // winner: both cars crossed at the same instant
  static constexpr const char* kDeadHeatLine = "DEAD HEAT";

  // Fields in the game's declaration order.
  eng::Ref<eng::Object> MissionComplete;  // result panel
  eng::Ref<eng::Object> Pause;            // pause panel
  eng::Ref<eng::Object> GamePlayUI;       // both players' dials and controls; hidden until the race starts
  eng::Ref<eng::Object> Player;           // the first player's car, tagged "Player", found before the first frame
  eng::Ref<eng::Object> Opponent;         // the second player's car, tagged "player1", found at creation
  static bool mc;                         // the two-player race is over
  static bool p;                          // the two-player race is paused

 private:
  bool Pchk = false;  // a delayed freeze has happened; the back key may resume
  bool pausedFrozen_ = false;  // the pause found the game frozen; its resume goes back into that freeze

 public:
  eng::Ref<lookatmul> lt;                       // the two-player chase camera on the rig
  std::shared_ptr<const eng::AudioClip> click;  // button click sound
  std::shared_ptr<const eng::AudioClip> winSound;  // played as the result panel comes up
  eng::Ref<eng::Object> startCounter;           // countdown, with its audio source
  int winner = 0;                               // 1 or 2: whose car reached the end point first, kDeadHeat; 0 until then
  eng::Ref<eng::Text> winnerName;               // the winner line on the result panel
  eng::Ref<eng::Object> skip;                   // skip-intro button
  eng::Ref<eng::Object> leftwall1;              // stand until the race starts
  eng::Ref<eng::Object> leftwall2;
  eng::Ref<eng::Text> player1name;  // the names by the dials
  eng::Ref<eng::Text> player2name;
  eng::Ref<eng::Text> player1nameUI;  // the names on the pause panel
  eng::Ref<eng::Text> player2nameUI;
  eng::Ref<eng::Animation> ani;  // intro animation, clip "Take 001"

  void describe(eng::Describer& d) override;
  void created() override;
  void start() override;
  void update() override;

  // Reported by the end point.
  void MissionCompleted();

  // Bound to controls.
  void pause();
  void unpause();
  void replay();
  void Menu();
  void skiped();

  // Timed calls of its own.
  void enab();
  void enab1();
  void dis();
  void mediation();
  void timeStop();

 private:
  race_flow::RaceParts parts();
  eng::Animator* driver() const;
};
