#include "scripts/multiplayer/game_mngermul.h"

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/look_at_follower.h"
#include "platform/ui/text.h"
#include "scripts/race/auto_race.h"
#include "scripts/state/keys.h"
#include "scripts/state/scenes.h"
#include "scripts/state/tags.h"
#include "scripts/track/lookatmul.h"
#include "scripts/ui/click.h"

bool GameMngermul::mc = false;
bool GameMngermul::p = false;

ENG_STATICS(GameMngermul, [](eng::Describer& d) {
  d.field("mc", GameMngermul::mc);
  d.field("p", GameMngermul::p);
});

namespace {

constexpr const char* kIntroClip = "Take 001";
constexpr const char* kSkipState = "startend";

bool visible(const eng::Ref<eng::Object>& o) { return o && o->activeInHierarchy(); }

void show(const eng::Ref<eng::Object>& o, bool on) {
  if (o) o->setActive(on);
}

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

void GameMngermul::created() {
  engine().setVolume(1.0f);
  Opponent = engine().findWithTag(tags::kPlayer1);
  // A race left paused keeps its flags until the next race manager: clear them here.
  mc = false;
  p = false;
  if (eng::Object* music = engine().findWithTag(tags::kMusic)) engine().destroy(*music);
}

void GameMngermul::start() {
  Player = engine().findWithTag(tags::kPlayer);
  if (lt) lt->setEnabled(false);
  show(GamePlayUI, false);
  invoke("enab", kIntroTime);
  eng::Prefs& prefs = eng::Prefs::current();
  const std::string name1 = prefs.getString(keys::kP1);
  const std::string name2 = prefs.getString(keys::kP2);
  setText(player1name, name1);
  setText(player1nameUI, name1);
  setText(player2name, name2);
  setText(player2nameUI, name2);
}

void GameMngermul::update() {
  if (!eng::Input::of(engine()).backPressed()) return;
  if (!p) {
    pause();
  } else if (Pchk) {
    unpause();
    Pchk = false;
  }
  // Paused but not yet frozen, with no earlier freeze: the key waits.
}

// ---- the result ----

void GameMngermul::MissionCompleted() {
  eng::Prefs& prefs = eng::Prefs::current();
  if (winner == 2 && winnerName) winnerName->text = prefs.getString(keys::kP2) + kWinsSuffix;
  if (winner == 1 && winnerName) winnerName->text = prefs.getString(keys::kP1) + kWinsSuffix;
  if (winner == kDeadHeat && winnerName) winnerName->text = kDeadHeatLine;
  mc = true;
  show(GamePlayUI, false);
  show(MissionComplete, true);
  if (eng::Object* cam = engine().findWithTag(tags::kMainCamera))
    if (auto* follower = cam->get<eng::LookAtFollower>()) follower->setEnabled(false);
  if (Player) engine().destroy(*Player);
  if (Opponent) engine().destroy(*Opponent);
  engine().time.setTimeScale(0.0f);
}

// ---- pause and resume ----

void GameMngermul::pause() {
  playClick(engine(), click);
  engine().setVolume(0.0f);
  // Only a running race pauses; in the intro, the countdown or on the result
  // panel the control only mutes.
  if (!mc && !visible(MissionComplete) && visible(GamePlayUI)) {
    p = true;
    show(GamePlayUI, false);
    show(Pause, true);
    invoke("mediation", kFreezeFirstStep);
  }
}

void GameMngermul::mediation() { invoke("timeStop", kFreezeSecondStep); }

void GameMngermul::timeStop() {
  engine().time.setTimeScale(0.0f);
  Pchk = true;
}

void GameMngermul::unpause() {
  playClick(engine(), click);
  engine().setVolume(1.0f);
  if (visible(MissionComplete)) return;
  // A resume inside the half second before the pause's freeze withdraws that
  // freeze; otherwise it would stop the running race afterwards. The pause is
  // the only thing that freezes later here (the result freezes at once).
  cancelInvoke("mediation");
  cancelInvoke("timeStop");
  engine().time.setTimeScale(1.0f);
  p = false;
  show(Pause, false);
  show(GamePlayUI, true);
}

// ---- leaving the race ----

void GameMngermul::replay() {
  playClick(engine(), click);
  engine().time.setTimeScale(1.0f);
  engine().scenes.load(engine().scenes.activeIndex());
}

void GameMngermul::Menu() {
  playClick(engine(), click);
  engine().time.setTimeScale(1.0f);
  engine().setVolume(1.0f);
  engine().scenes.load(scenes::kMenu);
}

// ---- intro, countdown, race start ----

void GameMngermul::enab() {
  show(startCounter, true);
  show(skip, false);
  invoke("enab1", kCountdownTime);
  if (ani) ani->play(kIntroClip);
  invoke("dis", kIntroLifetime);
}

void GameMngermul::enab1() {
  if (lt) lt->setEnabled(true);
  show(GamePlayUI, true);
  // The intro's driver animation sits on the camera rig here, not on a car.
  if (lt)
    if (auto* animator = lt->object().getInChildren<eng::Animator>()) animator->setEnabled(false);
  AutoRace::st = true;
  show(leftwall1, false);
  show(leftwall2, false);
}

void GameMngermul::dis() {
  if (ani) ani->object().setActive(false);
}

void GameMngermul::skiped() {
  cancelInvoke("enab");
  enab();
  if (lt)
    if (auto* animator = lt->object().getInChildren<eng::Animator>()) animator->crossFade(kSkipState, kSkipCrossFade);
}
