#pragma once
// The steps the one- and two-player race managers (GameMnger, GameMngermul)
// share: the intro and its countdown, the race start, a pause and its freeze
// half a second later, the resume, the back key, the result panel taking
// over, and the two ways out that both offer. Each manager keeps its own
// fields under its own names and hands them here as a RaceParts; what only
// one of them does (the car check, the failures, the rewards, the winner's
// name) stays in it.
#include <memory>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace eng {
class Animation;
class Animator;
class AudioClip;
class Behaviour;
class Engine;
}  // namespace eng

namespace race_flow {

constexpr float kIntroTime = 8.0f;         // first frame to the countdown (enab)
constexpr float kCountdownTime = 5.0f;     // enab to the race start (enab1)
constexpr float kIntroLifetime = 10.0f;    // enab to hiding the intro animation (dis)
constexpr float kFreezeFirstStep = 0.2f;   // pause or failure to mediation
constexpr float kFreezeSecondStep = 0.3f;  // mediation to timeStop
constexpr float kSkipCrossFade = 0.001f;   // normalised transition into "startend"

// A race manager's own fields, by reference, as the shared steps need them.
struct RaceParts {
  eng::Behaviour& manager;  // runs the timed calls "enab1", "dis", "mediation", "timeStop"
  const std::shared_ptr<const eng::AudioClip>& click;
  eng::Ref<eng::Object>& Pause;
  eng::Ref<eng::Object>& GamePlayUI;
  eng::Ref<eng::Object>& startCounter;
  eng::Ref<eng::Object>& skip;
  eng::Ref<eng::Object>& leftwall1;
  eng::Ref<eng::Object>& leftwall2;
  eng::Ref<eng::Animation>& ani;
  eng::Behaviour* chaseCamera;  // the manager's lt, enabled at the race start
  bool& p;                      // the race is paused
  bool& Pchk;                   // a delayed freeze has happened; the back key may resume
  bool& pausedFrozen;           // the pause found the game already frozen (a tutorial lesson)
};

// At the manager's creation: the volume back up, the front end's music gone.
void enterRace(eng::Engine& engine);

// Before the first frame: the interface waits for the race, the countdown
// for the intro.
void beginIntro(const RaceParts& race);

// What the back key asks for in this frame: a pause of a running race, the
// resume of a frozen one (clearing Pchk), or nothing. The window losing the
// focus asks for the pause of a running race, never for a resume.
enum class BackKey { None, Pause, Resume };
BackKey backKey(const RaceParts& race);

// The pause control: a click and silence; `racing` (the manager's judgement)
// also shows the pause panel and freezes the race half a second later. A game
// already frozen (a lesson of the tutorial) counts as frozen at once, so the
// back key resumes it.
void pause(const RaceParts& race, bool racing);
void mediation(const RaceParts& race);
void timeStop(const RaceParts& race);

// The resume control: a click and the sound back; unless a result panel is
// up, the race runs again (or stands again in the freeze the pause found). `withdrawFreeze` cancels a pause's freeze still
// to come (a failure's must stand).
void unpause(const RaceParts& race, bool resultShown, bool withdrawFreeze);

// A result takes the screen: a pause still open is closed (its panel, its
// flag, its pending freeze, its silence), the interface gives way to `panel`.
void showResult(const RaceParts& race, const eng::Ref<eng::Object>& panel);
// The camera stops following and both cars leave the scene.
void removeCars(eng::Engine& engine, eng::Ref<eng::Object>& Player, eng::Ref<eng::Object>& Opponent);

// Leaving: the same race again, or the main menu (the pause ends with the race).
void replay(const RaceParts& race);
void menu(const RaceParts& race);

// The countdown (enab), the race start (enab1, with the intro's driver
// animator, if any, stopped), hiding the intro (dis), and skipping it.
void enab(const RaceParts& race);
void enab1(const RaceParts& race, eng::Animator* driver);
void dis(const RaceParts& race);
void skiped(const RaceParts& race, eng::Animator* driver);

}  // namespace race_flow
