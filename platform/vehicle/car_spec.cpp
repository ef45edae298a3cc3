#include "platform/vehicle/car_spec.h"

#include <algorithm>
#include <iterator>

namespace eng {

namespace {

struct Point {
  float rpm, share;
};
// Climbs to the plateau, holds, and falls away above 6,000 rpm.
constexpr Point kTorqueShape[] = {
    {1000.0f, 0.55f}, {2000.0f, 0.70f}, {3000.0f, 0.84f}, {4000.0f, 0.95f}, {5000.0f, 1.00f},
    {5500.0f, 0.98f}, {6000.0f, 0.90f}, {6300.0f, 0.80f}, {6600.0f, 0.62f}, {6900.0f, 0.42f},
    {7200.0f, 0.28f}, {8000.0f, 0.15f},
};

}  // namespace

float CarSpec::gearChangeTime(float rpm) const {
  const bool clean = rpm >= powerBandLowRpm && rpm <= powerBandHighRpm;
  return clean ? shiftTime * cleanShiftShare : shiftTime;
}

float CarSpec::shiftPenalty(float rpm) const {
  // Further short than 1,000 rpm costs no more: a tap at low revs bogs
  // the engine as badly as one can, not for ever.
  if (rpm < powerBandLowRpm) return earlyShiftLoss * std::min((powerBandLowRpm - rpm) / 1000.0f, 1.0f);
  if (rpm > powerBandHighRpm)
    return lateShiftLoss * std::min((rpm - powerBandHighRpm) / std::max(limiterRpm - powerBandHighRpm, 1.0f), 1.0f);
  return 0.0f;
}

float torqueShape(float rpm) {
  const Point* first = std::begin(kTorqueShape);
  const Point* last = std::end(kTorqueShape) - 1;
  if (rpm <= first->rpm) return first->share;
  if (rpm >= last->rpm) return last->share;
  const Point* hi = std::upper_bound(first, last + 1, rpm, [](float r, const Point& p) { return r < p.rpm; });
  const Point* lo = hi - 1;
  const float t = (rpm - lo->rpm) / (hi->rpm - lo->rpm);
  return lo->share + (hi->share - lo->share) * t;
}

}  // namespace eng
