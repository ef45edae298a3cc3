#pragma once
// The balance of the ten levels: real races, headless, with the real
// behaviours and the race bot in the player's seat.
//
//   dragrace --balance            every level x every car x perfect, early and
//                                 late shifts (drift on): the table of wins
//                                 and losses with the race times
//   dragrace --balance --check    only the races behind the car-strength
//                                 warning's promise, with a verdict per level;
//                                 exit 1 if any promise is broken
//   dragrace --balance --tune     searches each level's opponent power for the
//                                 middle of the range where the promise holds
//   dragrace --balance --rival    the rival-in-frame count of every level
//                                 (tools/rival_frame.h)
//   --level N                     any of them for one level only
//   --power P                     --check with the opponents at power P (a trial)
//   --detail                      each race also with the gauge's remarks and
//                                 how far out the car went
//
// The promise: with the weakest car that passes a level, perfect shifts and
// a timely drift win it; the car below it loses even with perfect shifts;
// and from level 3 on, shifting always early or always late loses. --check
// also races the fastest car with the drift button pressed at its last
// moment: it still turns back short of the slow-motion trigger; that every
// car in price order is faster than the one before on every level, and home
// within 25 s of the green light; and that
// the levels grow harder: the weakest car that passes wins each by no more
// than the level before; and that shifting pays: with the starter car on the
// first level, always late costs 6 % and always early 8 % of the time.
#include <functional>
#include <iosfwd>

#include "tools/race_bot.h"

namespace eng {
class Engine;
}
struct LevelSpec;

namespace tools {

struct RaceOutcome {
  enum class Result { Won, Lost, SlowMotion, Timeout };
  Result result = Result::Timeout;
  float playerTime = -1.0f;    // race start to the player's car at the end point, s
  float opponentTime = -1.0f;  // the same for the opponent
  float playerFurthest = 0.0f;  // the furthest z each car reached (how far a turn slides)
  float opponentFurthest = 0.0f;
  int perfect = 0, early = 0, late = 0;  // the gauge's remarks
  bool won() const { return result == Result::Won; }
};

struct RaceSetup {
  int car = 0;  // roster index
  ShiftStyle shift = ShiftStyle::Perfect;
  bool drift = true;
  float driftDelay = 0.0f;      // s the drift button shows before the bot presses it
  float opponentPower = -1.0f;  // < 0: the level table's
  bool skipIntro = false;       // the intro changes nothing of the race but its length
  // Called after every frame of the race (tests watch the race through it).
  std::function<void(eng::Engine&)> eachFrame;
};

// Plays one race of the level from a fresh scene load to its result, in the
// engine given (its build list must hold the level), on a store of its own.
RaceOutcome playRace(eng::Engine& engine, const LevelSpec& level, const RaceSetup& setup);

// The promise's verdict for a level, printed as one line; true if it holds.
// margin: by how many seconds the weakest car that passes wins it.
bool checkLevel(eng::Engine& engine, const LevelSpec& level, float opponentPower, std::ostream& out,
                float* margin = nullptr);

// Adds `dragrace --balance`.
void registerBalance();

}  // namespace tools
