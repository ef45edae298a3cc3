#include "tools/race_bot.h"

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
constexpr int kDriftFinger = 8;

// The engine speed the first needle shows: its local angle is 360 - rpm / 50.
float needleRpm(eng::Engine& engine) {
  auto* dash = engine.findObjectOfType<eng::RpmDashboard>();
  eng::Object* needle = dash ? dash->needle.get() : nullptr;
  if (!needle) return 0.0f;
  float z = needle->transform.localEulerAngles().z;
  if (z < 1.0f) z += 360.0f;  // at rest the needle reads 0, which is 360
  return (360.0f - z) * eng::RpmDashboard::kRpmPerDegree;
}

template <class Handler>
eng::Button* controlWith(eng::Engine& engine) {
  Handler* h = engine.findObjectOfType<Handler>(true);
  return h ? h->object().template get<eng::Button>() : nullptr;
}

}  // namespace

const char* shiftStyleName(ShiftStyle s) {
  switch (s) {
    case ShiftStyle::Perfect: return "perfect";
    case ShiftStyle::Early: return "early";
    case ShiftStyle::Late: return "late";
    case ShiftStyle::Off: break;
  }
  return "off";
}

bool parseShiftStyle(const std::string& word, ShiftStyle& out) {
  for (ShiftStyle s : {ShiftStyle::Off, ShiftStyle::Perfect, ShiftStyle::Early, ShiftStyle::Late})
    if (word == shiftStyleName(s)) {
      out = s;
      return true;
    }
  return false;
}

void RaceBot::reset() {
  gearUp_ = nullptr;
  driftButton_ = nullptr;
  fingerDown_[0] = fingerDown_[1] = false;
  driftTapped_ = false;
  lastRpm_ = 0.0f;
  lastGear_ = -1;
  limiterSince_ = -1.0f;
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
  const int fingers[2] = {kGearFinger, kDriftFinger};
  for (int i = 0; i < 2; ++i)
    if (fingerDown_[i]) {
      const eng::Touch* t = in.touch(fingers[i]);
      in.touchEvent(fingers[i], eng::TouchPhase::Ended, t ? t->position : glm::vec2(0.0f));
      fingerDown_[i] = false;
    }
  if (engine.time.timeScale() <= 0.0f) return;  // frozen: nothing to race
  if (shift != ShiftStyle::Off) shiftStep(engine);
  if (drift) driftStep(engine);
}

void RaceBot::shiftStep(eng::Engine& engine) {
  eng::Object* player = engine.findWithTag(tags::kPlayer);
  auto* vc = player ? player->get<eng::VehicleController>() : nullptr;
  if (!vc) return;
  if (!gearUp_) gearUp_ = controlWith<eng::GearUpButton>(engine);
  eng::Button* control = gearUp_.get();
  if (!control || !control->object().activeInHierarchy()) return;

  if (vc->gear != lastGear_) {
    lastGear_ = vc->gear;
    limiterSince_ = -1.0f;
  }
  if (vc->isShifting || vc->gear >= vc->spec.topGear()) return;
  // Nobody changes up while the car still slides backwards out of its turn.
  if (vc->model().forwardSpeed() < kRollingForward) {
    lastRpm_ = 0.0f;
    return;
  }
  // Perfect and early shifts are made as the needle climbs, the way a
  // player watches it: a needle pinned by wheels spinning backwards after
  // the turn, or falling, is not a moment to shift.
  const float rpm = needleRpm(engine);
  const bool rising = rpm > lastRpm_;
  lastRpm_ = rpm;
  bool now = false;
  switch (shift) {
    case ShiftStyle::Perfect: now = rising && rpm >= kPerfectRpm && rpm < kWindowTopRpm; break;
    case ShiftStyle::Early: now = rising && rpm >= kEarlyRpm && rpm < kWindowBottomRpm; break;
    case ShiftStyle::Late:
      if (rpm >= kLateRpm && limiterSince_ < 0.0f) limiterSince_ = engine.time.time();
      now = limiterSince_ >= 0.0f && engine.time.time() - limiterSince_ >= kLateHold;
      break;
    case ShiftStyle::Off: break;
  }
  if (now && tap(engine, *control, kGearFinger)) {
    fingerDown_[0] = true;
    ++taps;
  }
}

void RaceBot::driftStep(eng::Engine& engine) {
  if (!driftButton_) driftButton_ = controlWith<Drifter>(engine);
  eng::Button* control = driftButton_.get();
  if (!control || !control->object().activeInHierarchy()) {
    driftTapped_ = false;
    return;
  }
  if (!driftTapped_ && tap(engine, *control, kDriftFinger)) {
    fingerDown_[1] = true;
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
    if (w.size() == 3 && w[1] == "shift") {
      if (!parseShiftStyle(w[2], bot.shift))
        throw eng::ScriptError{"bot shift: \"" + w[2] + "\" is not one of perfect, early, late, off"};
    } else if (w.size() == 3 && w[1] == "drift" && (w[2] == "on" || w[2] == "off")) {
      bot.drift = w[2] == "on";
    } else {
      throw eng::ScriptError{"expected: bot shift perfect|early|late|off, or bot drift on|off"};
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
