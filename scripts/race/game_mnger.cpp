#include "scripts/race/game_mnger.h"

#include "platform/ads/ad_service.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"
#include "scripts/state/cash.h"
#include "scripts/state/keys.h"
#include "scripts/state/levels.h"
#include "scripts/state/roster.h"
#include "scripts/state/scenes.h"
#include "scripts/state/tags.h"
#include "scripts/track/lookat.h"
#include "scripts/ui/click.h"

bool GameMnger::mf = false;
bool GameMnger::mc = false;
bool GameMnger::p = false;
int GameMnger::carLevelchecher = 0;

ENG_STATICS(GameMnger, [](eng::Describer& d) {
  d.field("mf", GameMnger::mf);
  d.field("mc", GameMnger::mc);
  d.field("p", GameMnger::p);
  d.field("carLevelchecher", GameMnger::carLevelchecher);
});

namespace {

eng::AudioSource* sourceOf(const eng::Ref<eng::Object>& o) { return o ? o->get<eng::AudioSource>() : nullptr; }

// Completing (or leaving through `next`) level k of 1..9 opens level k + 1;
// the store value never goes down. Other scenes unlock nothing.
void unlockAfter(const LevelSpec* level) {
  if (!level) return;
  const int k = level->number;
  if (k < 1 || k >= scenes::kLevelCount) return;
  eng::Prefs& prefs = eng::Prefs::current();
  if (prefs.getInt(keys::kUnlockedLevel) <= k) prefs.setInt(keys::kUnlockedLevel, k + 1);
}

}  // namespace

void GameMnger::describe(eng::Describer& d) {
  d.field("MissionComplete", MissionComplete);
  d.field("MissionFail", MissionFail);
  d.field("Pause", Pause);
  d.field("GamePlayUI", GamePlayUI);
  d.field("Player", Player);
  d.field("Opponent", Opponent);
  d.field("mf", mf);
  d.field("mc", mc);
  d.field("p", p);
  d.field("Pchk", Pchk);
  d.field("pausedFrozen", pausedFrozen_);
  d.field("leftwall1", leftwall1);
  d.field("leftwall2", leftwall2);
  d.field("lt", lt);
  d.field("click", eng::FieldRef{[this] { return eng::Value{click ? click->name() : std::string()}; }, {}});
  d.field("startCounter", startCounter);
  d.field("Risk", Risk);
  d.field("skip", skip);
  d.field("ani", ani);
  d.field("carLevelchecher", carLevelchecher);
  d.field("skpAct", skpAct);
  d.field("level", eng::FieldRef{[this] { return eng::Value{level ? level->number : 0}; }, {}});
  d.field("rewardPaid", rewardPaid_);

  d.op("MissionCompleted", &GameMnger::MissionCompleted);
  d.op("MissionFailed", &GameMnger::MissionFailed);
  d.op("MissionFailed2", &GameMnger::MissionFailed2);
  d.op("pause", &GameMnger::pause);
  d.op("unpause", &GameMnger::unpause);
  d.op("next", &GameMnger::next);
  d.op("replay", &GameMnger::replay);
  d.op("Menu", &GameMnger::Menu);
  d.op("go", &GameMnger::go);
  d.op("store", &GameMnger::store);
  d.op("skiped", &GameMnger::skiped);
  d.op("enab", &GameMnger::enab);
  d.op("chek", &GameMnger::chek);
  d.op("enab1", &GameMnger::enab1);
  d.op("dis", &GameMnger::dis);
  d.op("mediation", &GameMnger::mediation);
  d.op("timeStop", &GameMnger::timeStop);
}

race_flow::RaceParts GameMnger::parts() {
  return {*this, click, Pause, GamePlayUI, startCounter, skip, leftwall1, leftwall2, ani, lt.get(), p, Pchk, pausedFrozen_};
}

eng::Animator* GameMnger::driver() const { return Player ? Player->getInChildren<eng::Animator>() : nullptr; }

void GameMnger::created() {
  carLevelchecher = 0;
  Opponent = engine().findWithTag(tags::kOpponent);
  mf = false;
  mc = false;
  p = false;
  race_flow::enterRace(engine());
}

void GameMnger::start() {
  // The car chooser activated the chosen car at creation, so the tag finds it.
  Player = engine().findWithTag(tags::kPlayer);
  lt = Player ? Player->get<lookat>() : nullptr;
  race_flow::beginIntro(parts());
  invoke("chek", kCarCheckTime);
}

void GameMnger::update() {
  switch (race_flow::backKey(parts())) {
    case race_flow::BackKey::Pause: pause(); break;
    case race_flow::BackKey::Resume: unpause(); break;
    case race_flow::BackKey::None: break;
  }
}

// ---- results ----

void GameMnger::MissionCompleted() {
  // The end point reports every entry of the car, so a car whose colliders
  // enter one after another reports the win more than once: it pays once.
  if (mc) return;
  startRoutine(storeWin(), "storeWin");
  mc = true;
  race_flow::showResult(parts(), MissionComplete);
  playClick(engine(), winSound);
  race_flow::removeCars(engine(), Player, Opponent);
  engine().time.setTimeScale(0.0f);
  eng::AdService::instance().showInterstitial();
}

// A win is stored whole or not at all: the next level, the reward, and the
// best time the result panel keeps once it shows (after this frame's
// updates) are one commit, made at the end of the frame. Reads see each
// value at once. Were the routine stopped first (the scene left), the group
// would still end, and commit, with it.
eng::Routine GameMnger::storeWin() {
  eng::Prefs::Group win(eng::Prefs::current());
  unlockAfter(level);
  if (level) {
    rewardPaid_ = level->reward;
    cash::addCash(eng::Prefs::current(), rewardPaid_, keys::kCash);
  }
  co_await eng::endOfFrame();
}

void GameMnger::MissionFailed() {
  mf = true;
  race_flow::showResult(parts(), MissionFail);
  playClick(engine(), lossSound);
  invoke("mediation", kFreezeFirstStep);  // frozen half a second later, like a pause
  race_flow::removeCars(engine(), Player, Opponent);
  eng::AdService::instance().showInterstitial();
}

void GameMnger::MissionFailed2() {
  // The slow-motion failure keeps the cars and the camera where they are.
  mf = true;
  race_flow::showResult(parts(), MissionFail);
  invoke("mediation", kFreezeFirstStep);
  engine().setVolume(0.0f);
  eng::AdService::instance().showInterstitial();
}

// ---- pause and resume ----

void GameMnger::pause() {
  // Only a running race pauses; elsewhere (intro, warning, countdown, results)
  // the control still mutes and shows an advert.
  race_flow::pause(parts(), !mc && !mf && !visible(MissionFail) && !visible(MissionComplete) && visible(GamePlayUI));
  eng::AdService::instance().showInterstitial();
}

void GameMnger::mediation() { race_flow::mediation(parts()); }

void GameMnger::timeStop() { race_flow::timeStop(parts()); }

void GameMnger::unpause() {
  // Only the pause's freeze can be pending here: a failure shows its panel
  // and sets mf, and its freeze must still come.
  race_flow::unpause(parts(), visible(MissionFail) || visible(MissionComplete), !mf);
}

// ---- leaving the race ----

void GameMnger::next() {
  playClick(engine(), click);
  engine().time.setTimeScale(1.0f);
  unlockAfter(level);  // whatever the outcome of the race
  engine().scenes.load(scenes::kLevels);
}

void GameMnger::replay() { race_flow::replay(parts()); }

void GameMnger::Menu() { race_flow::menu(parts()); }

// ---- the car-strength warning ----

void GameMnger::chek() {
  // The car judged is the one that races: a stored index outside the roster
  // races the first car (the car chooser says so in the log).
  const int car = roster::racedIndex(eng::Prefs::current().getInt(keys::kCurrentCar, 0));
  if (!level || car >= level->weakestPassingCar) return;
  // Frozen, the pending enab stands still behind the warning until the player chooses.
  engine().time.setTimeScale(0.0f);
  show(Risk, true);
  if (auto* src = sourceOf(startCounter)) src->pause();
  if (visible(skip)) {
    show(skip, false);
    skpAct = true;
  }
}

void GameMnger::go() {
  engine().time.setTimeScale(1.0f);
  show(Risk, false);
  if (auto* src = sourceOf(startCounter)) src->unPause();
  if (skpAct) show(skip, true);
}

void GameMnger::store() {
  engine().time.setTimeScale(1.0f);
  engine().scenes.load(scenes::kStore);
  carLevelchecher = engine().scenes.activeIndex();  // the garage's play returns here
}

// ---- intro, countdown, race start ----

void GameMnger::enab() { race_flow::enab(parts()); }

void GameMnger::enab1() { race_flow::enab1(parts(), driver()); }

void GameMnger::dis() { race_flow::dis(parts()); }

void GameMnger::skiped() {
  race_flow::skiped(parts(), driver());
  // The pending chek stays: the car check still comes at 2 s.
}
