#pragma once
// What the result panels say about the race: the player's elapsed time from
// the start to the end point, the trap speed there, the grade of each gear
// change, the margin to the rival (on a loss, by how much the rival won) and
// the best winning time of the level, kept in the store under a key of our
// own ("besttime<level>"), with the medal the time earns (scripts/state/medals.h,
// kept under "medal<level>"). It watches the race from the start and writes its
// texts once, when a result panel comes up: by then the race manager has
// removed both cars, so everything is measured while they race.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "scripts/race/shift_cost.h"

namespace eng {
class Image;
class Text;
}
class EndPointRace;
class GameMnger;

class RaceResults : public eng::Behaviour {
  ENG_BEHAVIOUR(RaceResults)

 public:
  eng::Ref<GameMnger> manager;                 // the level's row and the panels
  eng::ObjectRef Early, Perfect, Late;         // the gauge's remarks, watched as they show
  eng::Ref<eng::Text> wonTime, wonTrap, wonMargin, wonBest, wonShifts;
  eng::ObjectRef newBest;                      // shown on a new best time
  eng::Ref<eng::Text> wonMedal;                // the medal this win earned, and what the next one asks
  eng::Ref<eng::Image> wonMedalDisc;           // in the medal's colour; hidden without one
  eng::Ref<eng::Text> lostMargin, lostTime, lostShifts;
  float endZ = 0.0f;                           // the end point on the way back

  void describe(eng::Describer& d) override;
  void start() override;
  void afterUpdate() override;

  // Read by tests and the panel.
  float elapsed() const { return playerArrived_ >= 0.0f ? playerArrived_ - raceStart_ : -1.0f; }
  float trapKmh() const { return trapKmh_; }
  const std::vector<std::string>& grades() const { return grades_; }
  // What each change of gear gained (negative) or lost (positive) the race
  // against a perfect change, in seconds at the end point (ShiftCost).
  std::vector<float> shiftTimes() const;

  // The texts, as the panels show them.
  static std::string seconds(float s);  // "38.42 s"
  static std::string storeKey(int level);

 private:
  struct Arrival {
    eng::ObjectRef car;
    float lastZ = 0.0f;
    bool tracking = false;
    float at = -1.0f;  // game time it crossed the end point
    float speedKmh = 0.0f;
  };
  void watch(Arrival& a, float now, float dt);
  void watchRemark(const eng::ObjectRef& remark, bool& wasShown, const char* grade);
  void showWon();
  void showLost();
  std::string shiftsLine() const;
  void showMedal(float time);
  void watchCost(float now);
  ShiftCost cost_;
  bool costReady_ = false;
  int lastGear_ = -1;
  int leg_ = 0;            // out to the drift, the drift, back
  float legStart_ = 0.0f;  // game time and z the leg began at
  float legFrom_ = 0.0f;
  float driftMetres_ = 0.0f, driftZ_ = 0.0f, driftSpeed_ = 0.0f, furthest_ = 0.0f;
  std::string estimateMargin(bool playerAhead) const;

  float raceStart_ = -1.0f;
  float playerArrived_ = -1.0f;
  float trapKmh_ = 0.0f;
  Arrival player_, rival_;
  eng::Ref<EndPointRace> endPoint_;  // its photo finish tells a dead heat
  float rivalLeftAtPlayer_ = -1.0f;  // metres the rival still had to go when the player arrived
  float rivalSpeedAtPlayer_ = 0.0f;  // m/s
  float playerLeftAtRival_ = -1.0f;
  float playerSpeedAtRival_ = 0.0f;
  std::vector<std::string> grades_;
  bool earlyShown_ = false, perfectShown_ = false, lateShown_ = false;
  bool written_ = false;
};
