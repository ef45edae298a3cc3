#include "tools/race_bot.h"

#include <algorithm>
#include <vector>

#include "platform/app/script.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/rpm_dashboard.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_controls.h"
#include "scripts/race/drifter.h"
#include "scripts/state/tags.h"

namespace tools {

namespace {

// Fingers of their own, apart from the script's (10) and a player's.
constexpr int kGearFinger = 7;
constexpr int kGearFinger2 = 6;
constexpr int kDriftFinger = 8;

// The engine speed a player's needle shows: its local angle is 360 - rpm / 50
// (rpm / 50 / 2.12 in the two-player scene).
float needleRpm(eng::Engine& engine, int player) {
  auto* dash = engine.findObjectOfType<eng::RpmDashboard>();
  eng::Object* needle = dash ? (player == 0 ? dash->needle.get() : dash->needle2.get()) : nullptr;
  if (!needle) return 0.0f;
  float z = needle->transform.localEulerAngles().z;
  if (z < 1.0f) z += 360.0f;  // at rest the needle reads 0, which is 360
  float perDegree = eng::RpmDashboard::kRpmPerDegree;
  if (engine.scenes.activeName() == eng::RpmDashboard::kTwoPlayerScene) perDegree *= eng::RpmDashboard::kTwoPlayerScale;
  return (360.0f - z) * perDegree;
}

template <class Handler>
eng::Button* controlWith(eng::Engine& engine) {
  Handler* h = engine.findObjectOfType<Handler>(true);
  return h ? h->object().template get<eng::Button>() : nullptr;
}

// The gear-up control of the first (player 0) or second player.
eng::Button* gearUpOf(eng::Engine& engine, int player) {
  for (auto& root : engine.allRoots())
    for (eng::GearUpButton* g : root->getAllInChildren<eng::GearUpButton>(true))
      if (g->secondPlayer == (player == 1))
        if (auto* b = g->object().get<eng::Button>()) return b;
  return nullptr;
}

}  // namespace

const char* shiftStyleName(ShiftStyle s) {
  switch (s) {
    case ShiftStyle::Perfect: return "perfect";
    case ShiftStyle::Early: return "early";
    case ShiftStyle::Late: return "late";
    case ShiftStyle::Mixed: return "mixed";
    case ShiftStyle::Off: break;
  }
  return "off";
}

bool parseShiftStyle(const std::string& word, ShiftStyle& out) {
  for (ShiftStyle s : {ShiftStyle::Off, ShiftStyle::Perfect, ShiftStyle::Early, ShiftStyle::Late, ShiftStyle::Mixed})
    if (word == shiftStyleName(s)) {
      out = s;
      return true;
    }
  return false;
}

void RaceBot::reset() {
  for (Shifter& s : shifters_) s = Shifter{};
  driftButton_ = nullptr;
  for (bool& f : fingerDown_) f = false;
  driftTapped_ = false;
  driftShownAt_ = -1.0;
}

bool RaceBot::tap(eng::Engine& engine, eng::Button& control, int finger) {
  if (!control.isInteractable()) return false;
  eng::Ui& ui = eng::Ui::of(engine);
  auto rect = ui.rectOf(control.object());
  if (!rect) return false;
  const glm::vec2 at = rect->screenCenter();
  if (ui.raycast(at).control != &control) return false;  // covered: no finger could press it
  eng::Input& in = eng::Input::of(engine);
  in.touchEvent(finger, eng::TouchPhase::Began, in.fromTopLeft(at));
  return true;
}

void RaceBot::beforeFrame(eng::Engine& engine) {
  // A tap is a finger down for one frame.
  eng::Input& in = eng::Input::of(engine);
  const int fingers[3] = {kGearFinger, kGearFinger2, kDriftFinger};
  for (int i = 0; i < 3; ++i)
    if (fingerDown_[i]) {
      const eng::Touch* t = in.touch(fingers[i]);
      in.touchEvent(fingers[i], eng::TouchPhase::Ended, t ? t->position : glm::vec2(0.0f));
      fingerDown_[i] = false;
    }
  if (engine.time.timeScale() <= 0.0f) return;  // frozen: nothing to race
  // Two fingers may go down in the same frame, one on each player's control.
  if (shift != ShiftStyle::Off && shiftStep(engine, 0, shift)) fingerDown_[0] = true;
  if (shift2 != ShiftStyle::Off && shiftStep(engine, 1, shift2)) fingerDown_[1] = true;
  if (drift) driftStep(engine);
}

bool RaceBot::shiftStep(eng::Engine& engine, int player, ShiftStyle style) {
  Shifter& s = shifters_[player];
  eng::VehicleController* vc = s.car.get();
  if (!vc || !vc->object().activeInHierarchy()) {
    eng::Object* car = engine.findWithTag(player == 0 ? tags::kPlayer : tags::kPlayer1);
    vc = car ? car->get<eng::VehicleController>() : nullptr;
    s.car = vc;
  }
  if (!vc) return false;
  if (!s.gearUp) s.gearUp = gearUpOf(engine, player);
  eng::Button* control = s.gearUp.get();
  if (!control || !control->object().activeInHierarchy()) return false;

  // A new gear, or a new scene (its clock starts again), starts the wait anew.
  if (vc->gear != s.lastGear || s.limiterSince > engine.time.sceneTime()) {
    s.lastGear = vc->gear;
    s.limiterSince = -1.0;
  }
  if (vc->isShifting || vc->gear >= vc->spec.topGear()) return false;
  // Nobody changes up while the car still slides backwards out of its turn.
  if (vc->model().forwardSpeed() < kRollingForward) {
    s.lastRpm = 0.0f;
    return false;
  }
  // Perfect and early shifts are made as the needle climbs, the way a
  // player watches it: a needle pinned by wheels spinning backwards after
  // the turn, or falling, is not a moment to shift.
  const float rpm = needleRpm(engine, player);
  const bool rising = rpm > s.lastRpm;
  s.lastRpm = rpm;
  bool now = false;
  // Mixed: early, late and perfect in turn, gear by gear.
  if (style == ShiftStyle::Mixed) {
    const ShiftStyle turn[] = {ShiftStyle::Early, ShiftStyle::Late, ShiftStyle::Perfect};
    style = turn[std::max(vc->gear, 0) % 3];
  }
  switch (style) {
    case ShiftStyle::Perfect: now = rising && rpm >= kPerfectRpm && rpm < kWindowTopRpm; break;
    case ShiftStyle::Early: now = rising && rpm >= kEarlyRpm && rpm < kWindowBottomRpm; break;
    case ShiftStyle::Late:
      // On the scene's clock, so a late shifter taps on the same frame in
      // every run of a race, however long the game ran before it.
      if (rpm >= kLateRpm && s.limiterSince < 0.0) s.limiterSince = engine.time.sceneTime();
      now = s.limiterSince >= 0.0 && engine.time.sceneTime() - s.limiterSince >= kLateHold;
      break;
    case ShiftStyle::Off:
    case ShiftStyle::Mixed: break;
  }
  if (!now || !tap(engine, *control, player == 0 ? kGearFinger : kGearFinger2)) return false;
  ++taps;
  return true;
}

void RaceBot::driftStep(eng::Engine& engine) {
  if (!driftButton_) driftButton_ = controlWith<Drifter>(engine);
  eng::Button* control = driftButton_.get();
  if (!control || !control->object().activeInHierarchy()) {
    driftTapped_ = false;
    driftShownAt_ = -1.0;
    return;
  }
  const double now = engine.time.time();
  if (driftShownAt_ < 0.0) driftShownAt_ = now;
  if (now - driftShownAt_ < driftDelay) return;
  if (!driftTapped_ && tap(engine, *control, kDriftFinger)) {
    fingerDown_[2] = true;
    driftTapped_ = true;  // one tap each time the button shows
    ++driftTaps;
  }
}

RaceBot& scriptBot() {
  static RaceBot bot;
  return bot;
}

void registerRaceBot() {
  using Args = std::vector<std::string>;
  eng::ScriptRegistry::addCommand("bot", [](eng::ScriptContext&, const Args& w) {
    static int hook = -1;
    RaceBot& bot = scriptBot();
    if ((w.size() == 3 || w.size() == 4) && w[1] == "shift") {
      const std::string player = w.size() == 4 ? w[3] : "1";
      if (player != "1" && player != "2")
        throw eng::ScriptError{"bot shift: player \"" + player + "\" is not 1 or 2"};
      if (!parseShiftStyle(w[2], player == "1" ? bot.shift : bot.shift2))
        throw eng::ScriptError{"bot shift: \"" + w[2] + "\" is not one of perfect, early, late, off"};
    } else if (w.size() == 3 && w[1] == "drift" && (w[2] == "on" || w[2] == "off")) {
      bot.drift = w[2] == "on";
    } else {
      throw eng::ScriptError{"expected: bot shift perfect|early|late|off [1|2], or bot drift on|off"};
    }
    if (hook < 0) hook = eng::ScriptRegistry::addFrameHook([](eng::Engine& e) { scriptBot().beforeFrame(e); });
  });
  eng::ScriptRegistry::addName("bot.taps", [](eng::Engine&) -> std::optional<eng::Value> {
    return eng::Value{scriptBot().taps};
  });
  eng::ScriptRegistry::addName("bot.drifts", [](eng::Engine&) -> std::optional<eng::Value> {
    return eng::Value{scriptBot().driftTaps};
  });
}

}  // namespace tools
