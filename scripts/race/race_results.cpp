#include "scripts/race/race_results.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scripts/race/auto_race.h"
#include "scripts/race/end_point_race.h"
#include "scripts/race/game_mnger.h"
#include "scripts/state/keys.h"
#include "scripts/state/levels.h"
#include "scripts/state/medals.h"
#include "scripts/ui/medal_look.h"
#include "scripts/state/tags.h"

void RaceResults::describe(eng::Describer& d) {
  d.field("manager", manager);
  d.field("Early", Early);
  d.field("Perfect", Perfect);
  d.field("Late", Late);
  d.field("wonTime", wonTime);
  d.field("wonTrap", wonTrap);
  d.field("wonMargin", wonMargin);
  d.field("wonBest", wonBest);
  d.field("wonShifts", wonShifts);
  d.field("newBest", newBest);
  d.field("wonMedal", wonMedal);
  d.field("wonMedalDisc", wonMedalDisc);
  d.field("lostMargin", lostMargin);
  d.field("lostTime", lostTime);
  d.field("lostShifts", lostShifts);
  d.field("endZ", endZ);
  d.field("elapsed", eng::FieldRef{[this]() -> eng::Value { return elapsed(); }, [](const eng::Value&) { return false; }});
  d.field("trapKmh", trapKmh_);
  // The sum of the card's figures so far: what the changes cost the race, s.
  d.field("shiftTotal", eng::FieldRef{[this]() -> eng::Value {
                                        float sum = 0.0f;
                                        for (float f : shiftTimes()) sum += f;
                                        return sum;
                                      },
                                      [](const eng::Value&) { return false; }});
}

std::string RaceResults::seconds(float s) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f s", static_cast<double>(s));
  return b;
}

std::string RaceResults::storeKey(int level) { return std::string(keys::kBestTimePrefix) + std::to_string(level); }

void RaceResults::start() {
  player_.car = engine().findWithTag(tags::kPlayer);
  rival_.car = engine().findWithTag(tags::kOpponent);
  endPoint_ = engine().findObjectOfType<EndPointRace>();
}

void RaceResults::watch(Arrival& a, float now, float dt) {
  eng::Object* car = a.car.get();
  if (!car || a.at >= 0.0f) return;
  const float z = car->transform.position().z;
  const bool homeward = car->transform.forward().z < 0.0f;
  if (a.tracking && homeward && a.lastZ > endZ && z <= endZ) {
    // Between this frame and the last, in proportion to the road covered.
    const float share = (a.lastZ - endZ) / std::max(a.lastZ - z, 1e-6f);
    a.at = now - dt + dt * share;
    if (auto* vc = car->get<eng::VehicleController>()) a.speedKmh = vc->speedKmh;
  }
  a.lastZ = z;
  a.tracking = true;
}

void RaceResults::watchRemark(const eng::ObjectRef& remark, bool& wasShown, const char* grade) {
  const bool shown = remark && remark->activeSelf();
  if (shown && !wasShown) {
    grades_.push_back(grade);
  }
  wasShown = shown;
}

void RaceResults::afterUpdate() {
  const float now = engine().time.time();
  const float dt = engine().time.deltaTime();
  if (raceStart_ < 0.0f && AutoRace::st) raceStart_ = now;
  watchRemark(Early, earlyShown_, "EARLY");
  watchRemark(Perfect, perfectShown_, "PERFECT");
  watchRemark(Late, lateShown_, "LATE");
  if (raceStart_ >= 0.0f && player_.at < 0.0f) watchCost(now);

  const bool playerWasIn = player_.at >= 0.0f, rivalWasIn = rival_.at >= 0.0f;
  if (dt > 0.0f) {
    watch(player_, now, dt);
    watch(rival_, now, dt);
  }
  auto leftAndSpeed = [&](const Arrival& a, float& left, float& speed) {
    if (eng::Object* car = a.car.get()) {
      left = std::max(0.0f, car->transform.position().z - endZ);
      auto* vc = car->get<eng::VehicleController>();
      speed = vc ? vc->speedKmh / 3.6f : 0.0f;
    }
  };
  if (!playerWasIn && player_.at >= 0.0f) {
    playerArrived_ = player_.at;
    trapKmh_ = player_.speedKmh;
    if (rival_.at < 0.0f) leftAndSpeed(rival_, rivalLeftAtPlayer_, rivalSpeedAtPlayer_);
  }
  if (!rivalWasIn && rival_.at >= 0.0f && player_.at < 0.0f) leftAndSpeed(player_, playerLeftAtRival_, playerSpeedAtRival_);

  if (written_ || !manager) return;
  if (manager->MissionComplete && manager->MissionComplete->activeInHierarchy()) {
    written_ = true;
    showWon();
  } else if (manager->MissionFail && manager->MissionFail->activeInHierarchy()) {
    written_ = true;
    showLost();
  }
}

// The player's car as it races, for what its changes of gear cost: the
// distance along each leg, the changes, and the moments it sits in a gear
// lower than its best.
void RaceResults::watchCost(float now) {
  eng::Object* car = player_.car.get();
  auto* vc = car ? car->get<eng::VehicleController>() : nullptr;
  if (!vc) return;
  const eng::VehicleModel& m = vc->model();
  const float z = car->transform.position().z;
  if (!costReady_) {
    costReady_ = true;
    // Far enough for either leg, with room to spare.
    cost_.setPerfectRun(ShiftCost::perfectRun(m.spec(), 2.0f * std::max(std::fabs(z - endZ), 200.0f)));
    legStart_ = now;
    legFrom_ = z;
  }
  const bool drifting = vc->handbrake > 0.0f;
  if (drifting && leg_ == 0) {
    cost_.legEnded();
    leg_ = 1;
    driftMetres_ = z - legFrom_;
    driftZ_ = furthest_ = z;
    driftSpeed_ = std::max(0.0f, m.forwardSpeed());
  }
  if (leg_ == 1) furthest_ = std::max(furthest_, z);
  if (leg_ == 1 && !drifting) {
    leg_ = 2;
    legStart_ = now;
    legFrom_ = z;
    cost_.drift(driftMetres_, driftSpeed_, furthest_ - driftZ_);
  }
  if (lastGear_ >= 0 && vc->gear > lastGear_ && vc->isShifting) cost_.changeBegun();
  lastGear_ = vc->gear;
  if (leg_ == 1) return;
  const float metres = leg_ == 0 ? z - legFrom_ : legFrom_ - z;
  const float speed = std::max(0.0f, m.forwardSpeed());
  cost_.sample(now - legStart_, metres, vc->gear < m.bestGear(speed) && !vc->isShifting);
}

std::vector<float> RaceResults::shiftTimes() const {
  ShiftCost done = cost_;
  if (leg_ == 2 && player_.at >= 0.0f) {
    done.sample(player_.at - legStart_, legFrom_ - endZ, false);
    done.legEnded();
  }
  return done.figures(trapKmh_ / 3.6f);
}

// The changes a grade at a time, each grade with how many and the race time
// they gained (-) or lost (+) against perfect changes, then the sum. A line
// a grade, not a figure a change: a phone's card has room for a few words at
// a size that reads, and a long race has many changes.
std::string RaceResults::shiftsLine() const {
  if (grades_.empty()) return "No gear changes judged";
  const std::vector<float> times = shiftTimes();
  struct Tally {
    std::string grade;
    int count = 0;
    float loss = 0.0f;
  };
  std::vector<Tally> tallies;
  float sum = 0.0f;
  for (size_t i = 0; i < grades_.size(); ++i) {
    // As shown, to the hundredth, so the total is the sum of what the card
    // says; a figure that rounds to nothing reads +0.00, never -0.00.
    float loss = std::round((i < times.size() ? times[i] : 0.0f) * 100.0f) / 100.0f;
    if (loss == 0.0f) loss = 0.0f;
    sum += loss;
    auto it = std::find_if(tallies.begin(), tallies.end(), [&](const Tally& t) { return t.grade == grades_[i]; });
    if (it == tallies.end()) it = tallies.insert(tallies.end(), Tally{grades_[i]});
    ++it->count;
    it->loss += loss;
  }
  std::string s;
  char b[48];
  for (const Tally& t : tallies) {
    // No-break spaces keep a grade's tally together when the line wraps.
    std::snprintf(b, sizeof b, "\u00a0x%d\u00a0%+.2f\u00a0s", t.count, static_cast<double>(t.loss));
    s += (s.empty() ? "" : "  ") + t.grade + b;
  }
  std::snprintf(b, sizeof b, "%.2f s", static_cast<double>(std::fabs(sum)));
  s += std::string("\n") + (sum > 0.0f ? "LOST " : "GAINED ") + b + " ON THE SHIFTS";
  return s;
}

// When one car is home and the other not yet: the time the other still needs
// at the speed it had then, and the distance.
std::string RaceResults::estimateMargin(bool playerAhead) const {
  const float left = playerAhead ? rivalLeftAtPlayer_ : playerLeftAtRival_;
  const float speed = playerAhead ? rivalSpeedAtPlayer_ : playerSpeedAtRival_;
  if (left < 0.0f) return "";
  char b[64];
  if (speed > 1.0f) std::snprintf(b, sizeof b, "%.2f s (%.0f m)", static_cast<double>(left / speed), static_cast<double>(left));
  else std::snprintf(b, sizeof b, "%.0f m", static_cast<double>(left));
  return b;
}

void RaceResults::showWon() {
  const float time = elapsed();
  if (wonTime) wonTime->text = "TIME  " + (time >= 0.0f ? seconds(time) : std::string("--"));
  if (wonTrap) wonTrap->text = "TRAP  " + std::to_string(static_cast<int>(std::lround(trapKmh_))) + " km/h";
  if (wonShifts) wonShifts->text = shiftsLine();
  if (wonMargin) {
    std::string by;
    if (rival_.at >= 0.0f && player_.at >= 0.0f) by = seconds(rival_.at - player_.at);
    else by = estimateMargin(true);
    wonMargin->text = by.empty() ? "WON" : "WON BY " + by;
    if (endPoint_ && endPoint_->deadHeat()) wonMargin->text = "DEAD HEAT";
  }
  // The best winning time of this level, kept across runs.
  const LevelSpec* level = manager ? manager->level : nullptr;
  bool isNew = false;
  if (level && time > 0.0f) {
    eng::Prefs& store = eng::Prefs::current();
    const std::string key = storeKey(level->number);
    const bool had = store.hasKey(key);
    const float best = had ? store.getFloat(key) : 0.0f;
    isNew = !had || !(best > 0.0f) || time < best;
    if (isNew) store.setFloat(key, time);
    if (wonBest) wonBest->text = "BEST  " + seconds(isNew ? time : best);
  } else if (wonBest) {
    wonBest->text = "";
  }
  if (newBest) newBest->setActive(isNew);
  showMedal(time);
}

// The medal of this win (kept if it betters the level's), and the time the
// next one up asks for, so a replay has a target.
void RaceResults::showMedal(float time) {
  const LevelSpec* level = manager ? manager->level : nullptr;
  const medals::Medal m = level ? medals::medalFor(*level, time) : medals::Medal::None;
  if (level) medals::record(eng::Prefs::current(), level->number, m);
  if (wonMedalDisc) {
    wonMedalDisc->color = medal_look::color(m);
    wonMedalDisc->object().setActive(m != medals::Medal::None);
  }
  if (!wonMedal) return;
  if (!level) {
    wonMedal->text = "";
    return;
  }
  std::string line = m == medals::Medal::None ? "NO MEDAL" : std::string(medals::name(m)) + " MEDAL";
  if (m != medals::Medal::Gold) {
    const auto up = static_cast<medals::Medal>(static_cast<int>(m) + 1);
    line += "\n" + std::string(medals::name(up)) + " UNDER " + seconds(medals::targetOf(*level, up));
  }
  wonMedal->text = line;
  wonMedal->color = m == medals::Medal::None ? glm::vec4(1.0f) : medal_look::color(m);
}

void RaceResults::showLost() {
  std::string line;
  if (rival_.at >= 0.0f && player_.at >= 0.0f) line = "THE RIVAL WON BY " + seconds(player_.at - rival_.at);
  else if (rival_.at >= 0.0f) {
    const std::string by = estimateMargin(false);
    line = by.empty() ? "THE RIVAL WON" : "THE RIVAL WON BY " + by;
  } else line = "YOU MISSED THE TURN";
  if (lostMargin) lostMargin->text = line;
  const float time = elapsed();
  if (lostTime)
    lostTime->text = time >= 0.0f ? "TIME  " + seconds(time) + "   TRAP  " +
                                        std::to_string(static_cast<int>(std::lround(trapKmh_))) + " km/h"
                                  : "";
  if (lostShifts) lostShifts->text = shiftsLine();
}
