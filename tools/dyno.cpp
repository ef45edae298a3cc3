#include "tools/dyno.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "platform/app/runner.h"
#include "platform/vehicle/car_spec.h"
#include "tools/dyno_race.h"
#include "scripts/state/roster.h"

namespace tools {

const std::vector<eng::DynoFigures>& rosterFigures() {
  static const std::vector<eng::DynoFigures> figures = [] {
    std::vector<eng::DynoFigures> f;
    for (int i = 0; i < roster::kCarCount; ++i) f.push_back(measureCar(roster::spec(i)));
    return f;
  }();
  return figures;
}

namespace {

std::string format(const char* pattern, float value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, pattern, static_cast<double>(value));
  return buf;
}

// A time the car never reached reads as a dash in the table, empty in CSV.
std::string seconds(float s, bool csv) {
  if (s < 0.0f) return csv ? "" : "-";
  return format("%.2f", s);
}

}  // namespace

void printDynoTable(std::ostream& out, const std::vector<eng::DynoFigures>& figures) {
  char line[160];
  std::snprintf(line, sizeof line, "%-12s %12s %10s %12s %12s\n", "car", "0-100 km/h", "0-400 m", "top speed",
                "drift turn");
  out << line;
  for (size_t i = 0; i < figures.size() && i < static_cast<size_t>(roster::kCarCount); ++i) {
    const eng::DynoFigures& f = figures[i];
    std::snprintf(line, sizeof line, "%-12s %10s s %8s s %7s km/h %10s s\n", std::string(roster::kCars[i].name).c_str(),
                  seconds(f.zeroTo100, false).c_str(), seconds(f.zeroTo400m, false).c_str(),
                  format("%.1f", f.topSpeedKmh).c_str(), seconds(f.driftTurn, false).c_str());
    out << line;
  }
}

void printDynoCsv(std::ostream& out, const std::vector<eng::DynoFigures>& figures) {
  out << "car,zero_to_100_s,zero_to_400m_s,top_speed_kmh,drift_turn_s\n";
  for (size_t i = 0; i < figures.size() && i < static_cast<size_t>(roster::kCarCount); ++i) {
    const eng::DynoFigures& f = figures[i];
    out << roster::kCars[i].key << ',' << seconds(f.zeroTo100, true) << ',' << seconds(f.zeroTo400m, true) << ','
        << format("%.1f", f.topSpeedKmh) << ',' << seconds(f.driftTurn, true) << '\n';
  }
}

void registerDyno() {
  eng::addRunMode("--dyno", "[--csv] runs every car down a straight road and prints its figures",
                  [](eng::Engine&, const eng::RunOptions& opts) {
                    bool csv = false;
                    for (const std::string& a : opts.modeArgs) {
                      if (a == "--csv") {
                        csv = true;
                      } else {
                        std::cerr << "dragrace: --dyno takes only --csv, not " << a << "\n";
                        return 2;
                      }
                    }
                    if (csv) printDynoCsv(std::cout, rosterFigures());
                    else printDynoTable(std::cout, rosterFigures());
                    return 0;
                  });
}

}  // namespace tools
