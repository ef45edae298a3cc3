#include "scripts/race/race_flow.h"

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/look_at_follower.h"
#include "scripts/race/auto_race.h"
#include "scripts/state/scenes.h"
#include "scripts/state/tags.h"
#include "scripts/ui/click.h"

namespace race_flow {

namespace {

constexpr const char* kIntroClip = "Take 001";
constexpr const char* kSkipState = "startend";

eng::Engine& engineOf(const RaceParts& race) { return race.manager.engine(); }

// The pause's freeze still to come is withdrawn with it.
void withdrawFreeze(const RaceParts& race) {
  race.manager.cancelInvoke("mediation");
  race.manager.cancelInvoke("timeStop");
}

}  // namespace

void enterRace(eng::Engine& engine) {
  engine.setVolume(1.0f);
  // The front end's music does not play over a race.
  if (eng::Object* music = engine.findWithTag(tags::kMusic)) engine.destroy(*music);
}

void beginIntro(const RaceParts& race) {
  if (race.chaseCamera) race.chaseCamera->setEnabled(false);
  eng::show(race.GamePlayUI, false);
  race.manager.invoke("enab", kIntroTime);
}

BackKey backKey(const RaceParts& race) {
  const eng::Input& input = eng::Input::of(engineOf(race));
  // The player looked away (the window lost the focus or was minimised, the
  // browser's page hidden or the phone held upright): a running race pauses
  // as after the back key; a paused one stays paused until the player
  // resumes it, and the intro or a result is left alone.
  const bool running = !race.p && race.GamePlayUI && race.GamePlayUI->activeInHierarchy();
  if (input.wentAway() && running) return BackKey::Pause;
  if (!input.backPressed()) return BackKey::None;
  if (!race.p) return BackKey::Pause;
  if (race.Pchk) {
    race.Pchk = false;
    return BackKey::Resume;
  }
  // Paused but not yet frozen, with no earlier freeze: the key waits.
  return BackKey::None;
}

void pause(const RaceParts& race, bool racing) {
  eng::Engine& engine = engineOf(race);
  playClick(engine, race.click);
  engine.setVolume(0.0f);
  if (!racing) return;
  race.p = true;
  eng::show(race.GamePlayUI, false);
  eng::show(race.Pause, true);
  if (engine.time.timeScale() == 0.0f) {
    // No freeze to wait for: a timed call would never come in frozen time.
    race.pausedFrozen = true;
    race.Pchk = true;
    return;
  }
  race.manager.invoke("mediation", kFreezeFirstStep);
}

void mediation(const RaceParts& race) { race.manager.invoke("timeStop", kFreezeSecondStep); }

void timeStop(const RaceParts& race) {
  engineOf(race).time.setTimeScale(0.0f);
  race.Pchk = true;
}

void unpause(const RaceParts& race, bool resultShown, bool withdraw) {
  eng::Engine& engine = engineOf(race);
  playClick(engine, race.click);
  engine.setVolume(1.0f);
  if (resultShown) return;
  // A resume inside the half second before the pause's freeze withdraws that
  // freeze; otherwise it would stop the running race afterwards.
  if (withdraw) withdrawFreeze(race);
  engine.time.setTimeScale(race.pausedFrozen ? 0.0f : 1.0f);
  race.pausedFrozen = false;
  race.p = false;
  eng::show(race.Pause, false);
  eng::show(race.GamePlayUI, true);
}

void showResult(const RaceParts& race, const eng::Ref<eng::Object>& panel) {
  // A pause taken between the arrival and the result would otherwise stay
  // open under the result panel, silent, its flag up and RESUME covered.
  if (race.p) {
    withdrawFreeze(race);
    race.p = false;
    race.pausedFrozen = false;
    eng::show(race.Pause, false);
    engineOf(race).setVolume(1.0f);
  }
  eng::show(race.GamePlayUI, false);
  eng::show(panel, true);
}

void removeCars(eng::Engine& engine, eng::Ref<eng::Object>& Player, eng::Ref<eng::Object>& Opponent) {
  if (eng::Object* cam = engine.findWithTag(tags::kMainCamera))
    if (auto* follower = cam->get<eng::LookAtFollower>()) follower->setEnabled(false);
  if (Player) engine.destroy(*Player);
  if (Opponent) engine.destroy(*Opponent);
}

void replay(const RaceParts& race) {
  eng::Engine& engine = engineOf(race);
  playClick(engine, race.click);
  engine.time.setTimeScale(1.0f);
  engine.scenes.load(engine.scenes.activeIndex());
}

void menu(const RaceParts& race) {
  eng::Engine& engine = engineOf(race);
  playClick(engine, race.click);
  // The pause flag is a static and stays as it is: a paused race left here
  // still reads as paused in the other kind of race (its shake) until a
  // race of its own kind is made again.
  engine.time.setTimeScale(1.0f);
  engine.setVolume(1.0f);
  engine.scenes.load(scenes::kMenu);
}

void enab(const RaceParts& race) {
  eng::show(race.startCounter, true);
  eng::show(race.skip, false);
  race.manager.invoke("enab1", kCountdownTime);
  if (race.ani) race.ani->play(kIntroClip);
  race.manager.invoke("dis", kIntroLifetime);
}

void enab1(const RaceParts& race, eng::Animator* driver) {
  if (race.chaseCamera) race.chaseCamera->setEnabled(true);
  eng::show(race.GamePlayUI, true);
  if (driver) driver->setEnabled(false);
  AutoRace::st = true;
  eng::show(race.leftwall1, false);
  eng::show(race.leftwall2, false);
}

void dis(const RaceParts& race) {
  if (race.ani) race.ani->object().setActive(false);
}

void skiped(const RaceParts& race, eng::Animator* driver) {
  race.manager.cancelInvoke("enab");
  enab(race);
  if (driver) driver->crossFade(kSkipState, kSkipCrossFade);
}

}  // namespace race_flow
