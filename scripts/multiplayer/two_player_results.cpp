/*
 * Collects what the two-player result panel needs while the race runs, then fills the panel in
 * once. After each frame's updates it notes the race start, counts the gear-change remarks as they
 * appear and records where each car was last seen. When the manager's result panel becomes active,
 * it estimates an arrival for a car that has not crossed, then writes times, grades, names and
 * margin. Times are seconds on the physics clock, and a negative one means not known.
 */
#include "scripts/multiplayer/two_player_results.h"

#include <cmath>
#include <cstdio>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vehicle_controller.h"
#include "scripts/multiplayer/end_point_racemul.h"
#include "scripts/multiplayer/game_mngermul.h"
#include "scripts/race/auto_race.h"
#include "scripts/state/keys.h"
#include "scripts/state/player_names.h"
#include "scripts/state/tags.h"

namespace {

std::string seconds(float s, int decimals) {
  char b[32];
  std::snprintf(b, sizeof b, "%.*f s", decimals, static_cast<double>(s));
  return b;
}

void setText(const eng::Ref<eng::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

// A remark that came up this frame counts once.
void count(const eng::ObjectRef& remark, bool& wasShown, int& n) {
  // Only the change from hidden to shown adds one, so a remark that stays up for 40 frames counts
  // 1; a null remark counts as hidden.
  const bool shown = remark && remark->activeSelf();
  if (shown && !wasShown) ++n;
  wasShown = shown;
}

}  // namespace

void TwoPlayerResults::describe(eng::Describer& d) {
  d.field("manager", manager);
  d.field("time1", time1);
  d.field("time2", time2);
  d.field("grades1", grades1);
  d.field("grades2", grades2);
  d.field("margin", margin);
  d.field("elapsed1", eng::FieldRef{[this] { return eng::Value{elapsed(1)}; }, {}});
  d.field("elapsed2", eng::FieldRef{[this] { return eng::Value{elapsed(2)}; }, {}});
  d.field("perfect1", racer_[0].grades.perfect);
  d.field("perfect2", racer_[1].grades.perfect);
  d.field("early1", racer_[0].grades.early);
  d.field("early2", racer_[1].grades.early);
  d.field("late1", racer_[0].grades.late);
  d.field("late2", racer_[1].grades.late);
}

// Grades with a count of zero are left out: 2 perfect, 0 early and 1 late give "PERFECT 2   LATE
// 1".
std::string TwoPlayerResults::gradesLine(const Grades& g) {
  std::string s;
  auto add = [&](const char* grade, int n) {
    if (n > 0) s += (s.empty() ? "" : "   ") + std::string(grade) + " " + std::to_string(n);
  };
  add("PERFECT", g.perfect);
  add("EARLY", g.early);
  add("LATE", g.late);
  return s.empty() ? "NO GEAR CHANGES" : s;
}

// Two decimals would show a gap of 0.004 as 0.00, so gaps below 0.1 s get three.
std::string TwoPlayerResults::marginLine(float s, bool estimated) {
  // A photo finish is decided by thousandths.
  return std::string(estimated ? "BY ~" : "BY ") + seconds(s, s < 0.1f ? 3 : 2);
}

void TwoPlayerResults::start() {
  racer_[0].car = engine().findWithTag(tags::kPlayer);
  racer_[1].car = engine().findWithTag(tags::kPlayer1);
  endPoint_ = engine().findObjectOfType<EndPointRacemul>();
}

// The car number is 1 or 2, while racer_ counts from 0. A measured crossing wins over the
// estimate.
float TwoPlayerResults::arrival(int car) const {
  const float measured = endPoint_ ? endPoint_->crossedAt(car) : -1.0f;
  return measured >= 0.0f ? measured : racer_[car - 1].estimated;
}

float TwoPlayerResults::elapsed(int car) const {
  const float at = arrival(car);
  return at >= 0.0f && raceStart_ >= 0.0f ? at - raceStart_ : -1.0f;
}

void TwoPlayerResults::watch(Racer& r, int car, float physicsNow) {
  eng::Object* o = r.car.get();
  // A car that is gone keeps its last readings, which write() still needs for the estimate.
  if (!o) return;
  const float z = o->transform.position().z;
  const auto* vc = o->get<eng::VehicleController>();
  const float speed = vc ? vc->speedKmh / 3.6f : 0.0f;
  // Where it stood at the instant it crossed in: back along its speed from
  // where the last physics step left it.
  const float crossed = endPoint_ ? endPoint_->crossedAt(car) : -1.0f;
  if (crossed >= 0.0f && !r.crossedSeen) {
    r.crossedSeen = true;
    // At z = 446 and 40 m/s, a crossing 0.01 s ago gives 446 - 0.4 = 445.6. Taken once, as a later
    // speed need not be the one it crossed at.
    r.crossedZ = z - speed * (physicsNow - crossed);
  }
  r.lastZ = z;
  r.lastSpeed = speed;
  r.lastAt = physicsNow;
}

void TwoPlayerResults::afterUpdate() {
  const eng::Time& time = engine().time;
  // On the physics steps' clock, as the end point times the crossings: the
  // frame clock and it part by a little at every scene load.
  if (raceStart_ < 0.0f && AutoRace::st) raceStart_ = time.fixedTime();
  count(Early1, racer_[0].early, racer_[0].grades.early);
  count(Perfect1, racer_[0].perfect, racer_[0].grades.perfect);
  count(Late1, racer_[0].late, racer_[0].grades.late);
  count(Early2, racer_[1].early, racer_[1].grades.early);
  count(Perfect2, racer_[1].perfect, racer_[1].grades.perfect);
  count(Late2, racer_[1].late, racer_[1].grades.late);
  watch(racer_[0], 1, time.fixedTime());
  watch(racer_[1], 2, time.fixedTime());

  // Counting and watching come before this return, so that the frame that opens the panel is
  // included.
  if (written_ || !manager || !manager->MissionComplete || !manager->MissionComplete->activeInHierarchy()) return;
  written_ = true;
  write();
}

void TwoPlayerResults::write() {
  // A car short of the end point: the rest of the way to where the other
  // crossed in, at the speed it last had.
  for (int k = 0; k < 2; ++k) {
    Racer& r = racer_[k];
    const Racer& other = racer_[1 - k];
    if ((endPoint_ && endPoint_->crossedAt(k + 1) >= 0.0f) || !other.crossedSeen || r.lastAt < 0.0f) continue;
    // Last seen at z = 430 at time 20 with 40 m/s, the other having crossed at 444: 20 + 14 / 40 =
    // 20.35. At 1 m/s or less there is no estimate, which keeps the divisor away from zero.
    if (r.lastSpeed > 1.0f) r.estimated = r.lastAt + std::max(0.0f, other.crossedZ - r.lastZ) / r.lastSpeed;
  }
  const bool measured[2] = {endPoint_ && endPoint_->crossedAt(1) >= 0.0f, endPoint_ && endPoint_->crossedAt(2) >= 0.0f};
  for (int car = 1; car <= 2; ++car) {
    const float t = elapsed(car);
    // A tilde marks an estimated time, and two dashes stand for one that could not be worked out.
    const std::string shown = t >= 0.0f ? (measured[car - 1] ? "" : "~") + seconds(t, 2) : std::string("--");
    setText(car == 1 ? time1 : time2, shown);
    setText(car == 1 ? grades1 : grades2, gradesLine(grades(car)));
  }
  setText(name1, names::shown(keys::kP1));
  setText(name2, names::shown(keys::kP2));
  const float a = arrival(1), b = arrival(2);
  if (manager->winner == GameMngermul::kDeadHeat) setText(margin, "");
  else if (a >= 0.0f && b >= 0.0f) setText(margin, marginLine(std::fabs(a - b), !measured[0] || !measured[1]));
  else setText(margin, "");
}
