#include "scripts/multiplayer/game_mngermul.h"

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/text.h"
#include "scripts/state/keys.h"
#include "scripts/state/player_names.h"
#include "scripts/state/tags.h"
#include "scripts/ui/click.h"
#include "scripts/track/lookatmul.h"

bool GameMngermul::mc = false;
bool GameMngermul::p = false;

ENG_STATICS(GameMngermul, [](eng::Describer& d) {
  d.field("mc", GameMngermul::mc);
  d.field("p", GameMngermul::p);
});

namespace {

void setText(const eng::Ref<eng::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

void GameMngermul::describe(eng::Describer& d) {
  d.field("MissionComplete", MissionComplete);
  d.field("Pause", Pause);
  d.field("GamePlayUI", GamePlayUI);
  d.field("Player", Player);
  d.field("Opponent", Opponent);
  d.field("mc", mc);
  d.field("p", p);
  d.field("Pchk", Pchk);
  d.field("pausedFrozen", pausedFrozen_);
  d.field("lt", lt);
  d.field("click", eng::FieldRef{[this] { return eng::Value{click ? click->name() : std::string()}; }, {}});
  d.field("startCounter", startCounter);
  d.field("winner", winner);
  d.field("winnerName", winnerName);
  d.field("skip", skip);
  d.field("leftwall1", leftwall1);
  d.field("leftwall2", leftwall2);
  d.field("player1name", player1name);
  d.field("player2name", player2name);
  d.field("player1nameUI", player1nameUI);
  d.field("player2nameUI", player2nameUI);
  d.field("ani", ani);

  d.op("MissionCompleted", &GameMngermul::MissionCompleted);
  d.op("pause", &GameMngermul::pause);
  d.op("unpause", &GameMngermul::unpause);
  d.op("replay", &GameMngermul::replay);
  d.op("Menu", &GameMngermul::Menu);
  d.op("skiped", &GameMngermul::skiped);
  d.op("enab", &GameMngermul::enab);
  d.op("enab1", &GameMngermul::enab1);
  d.op("dis", &GameMngermul::dis);
  d.op("mediation", &GameMngermul::mediation);
  d.op("timeStop", &GameMngermul::timeStop);
}

race_flow::RaceParts GameMngermul::parts() {
  return {*this, click, Pause, GamePlayUI, startCounter, skip, leftwall1, leftwall2, ani, lt.get(), p, Pchk, pausedFrozen_};
}

// The intro's driver animation sits on the camera rig here, not on a car.
eng::Animator* GameMngermul::driver() const { return lt ? lt->object().getInChildren<eng::Animator>() : nullptr; }

void GameMngermul::created() {
  Opponent = engine().findWithTag(tags::kPlayer1);
  // A race left paused keeps its flags until the next race manager: clear them here.
  mc = false;
  p = false;
  race_flow::enterRace(engine());
}

void GameMngermul::start() {
  Player = engine().findWithTag(tags::kPlayer);
  race_flow::beginIntro(parts());
  const std::string name1 = names::shown(keys::kP1);
  const std::string name2 = names::shown(keys::kP2);
  setText(player1name, name1);
  setText(player1nameUI, name1);
  setText(player2name, name2);
  setText(player2nameUI, name2);
}

void GameMngermul::update() {
  switch (race_flow::backKey(parts())) {
    case race_flow::BackKey::Pause: pause(); break;
    case race_flow::BackKey::Resume: unpause(); break;
    case race_flow::BackKey::None: break;
  }
}

// ---- the result ----

void GameMngermul::MissionCompleted() {
  if (winner == 2 && winnerName) winnerName->text = names::shown(keys::kP2) + kWinsSuffix;
  if (winner == 1 && winnerName) winnerName->text = names::shown(keys::kP1) + kWinsSuffix;
  if (winner == kDeadHeat && winnerName) winnerName->text = kDeadHeatLine;
  mc = true;
  race_flow::showResult(parts(), MissionComplete);
  playClick(engine(), winSound);
  race_flow::removeCars(engine(), Player, Opponent);
  engine().time.setTimeScale(0.0f);
}

// ---- pause and resume ----

void GameMngermul::pause() {
  // Only a running race pauses; in the intro, the countdown or on the result
  // panel the control only mutes.
  race_flow::pause(parts(), !mc && !visible(MissionComplete) && visible(GamePlayUI));
}

void GameMngermul::mediation() { race_flow::mediation(parts()); }

void GameMngermul::timeStop() { race_flow::timeStop(parts()); }

void GameMngermul::unpause() {
  // The pause is the only thing that freezes later here (the result freezes at once).
  race_flow::unpause(parts(), visible(MissionComplete), true);
}

// ---- leaving the race ----

void GameMngermul::replay() { race_flow::replay(parts()); }

void GameMngermul::Menu() { race_flow::menu(parts()); }

// ---- intro, countdown, race start ----

void GameMngermul::enab() { race_flow::enab(parts()); }

void GameMngermul::enab1() { race_flow::enab1(parts(), driver()); }

void GameMngermul::dis() { race_flow::dis(parts()); }

void GameMngermul::skiped() { race_flow::skiped(parts(), driver()); }
