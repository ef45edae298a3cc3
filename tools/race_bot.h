#pragma once
// The race autopilot: it plays a player's part of a race the way a finger
// would, through the pointer path of the UI. Before each frame it looks at
// that player's rev needle and taps that player's gear-up control, and in a
// single-player race it taps the drift button when that shows. In the
// two-player race it can drive either player, or both with two fingers.
//
//   bot shift perfect   taps as the climbing needle passes the middle of the
//                       shift window (the tap lands a frame later)
//   bot shift early     taps as the climbing needle passes 5,200 rpm, short of it
//   bot shift late      sits on the limiter: taps 0.4 s after the revs pass 7,000
//   bot shift mixed     early, late and perfect in turn, from first gear on
//   bot shift off       leaves the gear-up control alone
//   bot shift STYLE 2   the same for the second player (1, the default, the first)
//   bot drift on|off    taps the drift button as soon as it shows, or never
//
// Script names: bot.taps (gear-up taps so far), bot.drifts (drift taps).
#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace eng {
class Engine;
class Button;
class VehicleController;
}  // namespace eng

namespace tools {

enum class ShiftStyle { Off, Perfect, Early, Late, Mixed };
const char* shiftStyleName(ShiftStyle s);
bool parseShiftStyle(const std::string& word, ShiftStyle& out);

class RaceBot {
 public:
  // Engine speeds the styles tap at (the needle stands at 360 - rpm / 50).
  static constexpr float kWindowBottomRpm = 6100.0f;  // the single-player shift window
  static constexpr float kWindowTopRpm = 6750.0f;
  static constexpr float kPerfectRpm = 6450.0f;  // past the window's middle: the tap lands a frame later
  static constexpr float kEarlyRpm = 5200.0f;
  static constexpr float kLateRpm = 7000.0f;
  static constexpr float kLateHold = 0.4f;       // seconds of game time on the limiter
  static constexpr float kRollingForward = 0.5f;  // m/s along the car: it has come out of its turn

  ShiftStyle shift = ShiftStyle::Off;   // the first player's (the only one of a single-player race)
  ShiftStyle shift2 = ShiftStyle::Off;  // the second player's
  bool drift = false;
  float driftDelay = 0.0f;  // seconds of game time the drift button shows before the tap
  int taps = 0;
  int driftTaps = 0;

  // Before each frame: lifts a finger put down last frame, then decides.
  void beforeFrame(eng::Engine& engine);
  // Forgets the scene's controls (a new race).
  void reset();

 private:
  // What the bot keeps for one player's gear changes.
  struct Shifter {
    eng::Ref<eng::Button> gearUp;
    eng::Ref<eng::VehicleController> car;  // looked up again once gone or hidden
    int lastGear = -1;
    double limiterSince = -1.0;  // scene time the revs passed kLateRpm in this gear
    float lastRpm = 0.0f;
  };
  bool tap(eng::Engine& engine, eng::Button& control, int finger);
  // player 0 or 1.
  bool shiftStep(eng::Engine& engine, int player, ShiftStyle style);
  void driftStep(eng::Engine& engine);

  Shifter shifters_[2];
  eng::Ref<eng::Button> driftButton_;
  bool fingerDown_[3] = {false, false, false};  // gear up (first, second player), drift
  bool driftTapped_ = false;
  double driftShownAt_ = -1.0;  // game time the drift button came up
};

// The script's bot, shared by the `bot` command and its frame hook.
RaceBot& scriptBot();
// Adds the `bot` command and the bot.* names to the automation script.
void registerRaceBot();

}  // namespace tools
