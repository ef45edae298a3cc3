#pragma once
// The dyno over the roster: every car measured by the model (the straight
// road of platform/vehicle/dyno_rig.h, the drift of tools/dyno_race.h), for
// `dragrace --dyno` and for the garage's statistics panels.
#include <ostream>
#include <vector>

#include "platform/vehicle/dyno_rig.h"

namespace tools {

// The measured figures of the ten cars in roster order. Measured once, on
// the first call (a fraction of a second), then kept.
const std::vector<eng::DynoFigures>& rosterFigures();

// The figures as an aligned table, or as CSV with the header
// car,zero_to_100_s,zero_to_400m_s,top_speed_kmh,drift_turn_s and one row per
// car by its ownership key.
void printDynoTable(std::ostream& out, const std::vector<eng::DynoFigures>& figures);
void printDynoCsv(std::ostream& out, const std::vector<eng::DynoFigures>& figures);

// Adds `dragrace --dyno [--csv]`.
void registerDyno();

}  // namespace tools
