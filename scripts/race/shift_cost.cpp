#include "scripts/race/shift_cost.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/vehicle/dyno_rig.h"

ShiftCost::Run ShiftCost::perfectRun(const eng::CarSpec& spec, float metres) {
  eng::DynoRig rig(spec);
  rig.throttleStyle = eng::ThrottleStyle::AutoRace;
  eng::settle(rig);
  rig.setLocks(true, true);
  const float t0 = rig.time(), z0 = rig.position().z;
  Run out;
  out.time.push_back(0.0f);
  out.speed.push_back(0.0f);
  float lastT = 0.0f, lastZ = 0.0f;
  while (out.time.size() <= static_cast<size_t>(metres) && rig.time() - t0 < 60.0f) {
    rig.step();
    const float t = rig.time() - t0, z = rig.position().z - z0;
    // Each whole metre passed this step, in proportion.
    while (static_cast<float>(out.time.size()) <= z) {
      const float m = static_cast<float>(out.time.size());
      out.time.push_back(lastT + (t - lastT) * (m - lastZ) / std::max(z - lastZ, 1e-6f));
      out.speed.push_back(rig.model().forwardSpeed());
    }
    lastT = t;
    lastZ = z;
  }
  return out;
}

namespace {
// The table's value at a distance, between its whole metres.
float along(const std::vector<float>& table, float metres) {
  if (table.size() < 2) return 0.0f;
  const float at = std::clamp(metres, 0.0f, static_cast<float>(table.size() - 1));
  const size_t i = std::min(static_cast<size_t>(at), table.size() - 2);
  const float u = at - static_cast<float>(i);
  return table[i] + (table[i + 1] - table[i]) * u;
}
}  // namespace

float ShiftCost::lag(float time, float metres) const { return perfect_.time.size() < 2 ? 0.0f : time - along(perfect_.time, metres); }

float ShiftCost::perfectSpeed(float metres) const { return along(perfect_.speed, metres); }

void ShiftCost::drift(float metres, float speed, float slide) {
  driftAt_ = metres;
  driftSpeed_ = speed;
  slide_ = slide;
}

void ShiftCost::changeBegun() {
  // Between legs (in the drift) a change is counted and charged nothing.
  if (inLeg_) changePending_ = true;
  else marks_.push_back({Mark::Change, lastLag_});
}

void ShiftCost::sample(float time, float metres, bool gearTooLow) {
  lastLag_ = lag(time, metres);
  if (!inLeg_) marks_.push_back({Mark::LegStart, lastLag_});
  inLeg_ = true;
  if (changePending_) marks_.push_back({Mark::Change, lastLag_});
  else if (gearTooLow && !wasTooLow_) marks_.push_back({Mark::Overdue, lastLag_});
  changePending_ = false;
  wasTooLow_ = gearTooLow;
}

void ShiftCost::legEnded() {
  marks_.push_back({Mark::LegEnd, lastLag_});
  wasTooLow_ = changePending_ = inLeg_ = false;
}

std::vector<float> ShiftCost::figures(float endSpeed) const {
  std::vector<float> out;
  int current = -1;   // the change the lag is charged to; -1 before the leg's first
  bool owed = false;  // the lag since the mark goes to the coming change
  float since = 0.0f, owing = 0.0f;
  int between = -1;       // a change made in the drift: the run back begins in its gear
  bool legDone = false;   // the leg out is over
  int outChanges = 0;     // the changes out to the drift
  for (const Mark& m : marks_) {
    if (m.kind == Mark::LegStart) {
      since = m.lag;
      current = between;
      between = -1;
      legDone = false;
      owed = false;
      owing = 0.0f;
      continue;
    }
    const float grew = m.lag - since;
    if (owed) owing += grew;
    else if (current >= 0) out[current] += grew;
    since = m.lag;
    switch (m.kind) {
      case Mark::Change:
        out.push_back(0.0f);
        current = static_cast<int>(out.size()) - 1;
        if (legDone) between = current;
        // What an earlier part of this leg owed it: a late change's wait
        // (before a leg's first change, the start, which no change answers for).
        if (owed) out[current] += owing;
        owed = false;
        owing = 0.0f;
        break;
      case Mark::Overdue:
        owed = true;
        break;
      case Mark::LegStart:
        break;
      case Mark::LegEnd:
        // Owed to a change that never came: the last one made.
        if (owed && current >= 0) out[current] += owing;
        owed = false;
        owing = 0.0f;
        current = -1;
        if (!legDone) outChanges = static_cast<int>(out.size());
        legDone = true;
        break;
    }
  }
  // The slide the perfect car would have taken, and the way back it saves
  // or costs against this one, shared by the changes out to the drift.
  if (driftAt_ >= 0.0f && driftSpeed_ > 1.0f && endSpeed > 1.0f && outChanges > 0) {
    const float ratio = perfectSpeed(driftAt_) / driftSpeed_;
    const float credit = (slide_ * ratio * ratio - slide_) / endSpeed;
    float lost = 0.0f;
    for (int i = 0; i < outChanges; ++i) lost += std::fabs(out[i]);
    if (lost > 1e-3f)
      for (int i = 0; i < outChanges; ++i) out[i] -= credit * std::fabs(out[i]) / lost;
  }
  return out;
}
