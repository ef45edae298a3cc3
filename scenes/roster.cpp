#include "scenes/roster.h"

namespace game {

namespace {

// One row per car, slowest first. Everything a car's pace depends on is
// here; the gear ratios keep steps of 0.72 to 0.82 so that the best moment
// to change up stays inside the shift window on the dial.
struct Row {
  const char* key;
  const char* name;
  float mass, peakTorque, limiterRpm;
  std::vector<float> ratios;
  float finalDrive, shiftTime, frontDrive, grip, dragArea, downforce, boostForce;
};

const Row kRows[] = {
    //  key            name            kg     N m    limit   gears                                          final shift  front grip  CdA   down  boost
    {"gtr", "GT-R", 1650, 420, 7200, {3.20f, 2.30f, 1.75f, 1.38f, 1.12f, 0.92f}, 3.55f, 0.42f, 0.0f, 1.05f, 0.78f, 0.05f, 3500},
    {"skyline", "Skyline", 1600, 460, 7200, {3.20f, 2.30f, 1.75f, 1.38f, 1.12f, 0.92f}, 3.45f, 0.40f, 0.0f, 1.08f, 0.76f, 0.06f, 3800},
    {"stylish", "Stylish", 1580, 510, 7200, {3.20f, 2.30f, 1.75f, 1.38f, 1.12f, 0.92f}, 3.35f, 0.38f, 0.0f, 1.12f, 0.74f, 0.07f, 4100},
    {"mustang", "Mustang", 1620, 580, 7300, {3.10f, 2.25f, 1.72f, 1.36f, 1.11f, 0.92f}, 3.25f, 0.36f, 0.0f, 1.15f, 0.72f, 0.08f, 4400},
    {"limborghini", "Limborghini", 1550, 640, 7400, {3.10f, 2.25f, 1.72f, 1.36f, 1.11f, 0.92f}, 3.15f, 0.33f, 0.0f, 1.20f, 0.70f, 0.10f, 4700},
    {"dodge", "Dodge", 1700, 720, 7300, {3.00f, 2.20f, 1.70f, 1.35f, 1.10f, 0.91f}, 3.05f, 0.31f, 0.35f, 1.22f, 0.70f, 0.10f, 5000},
    {"chiron", "Chiron", 1750, 900, 7400, {3.00f, 2.20f, 1.70f, 1.35f, 1.10f, 0.91f}, 2.95f, 0.28f, 0.4f, 1.28f, 0.66f, 0.12f, 5400},
    {"bmw", "BMW", 1600, 900, 7400, {3.00f, 2.20f, 1.70f, 1.35f, 1.10f, 0.91f}, 2.90f, 0.26f, 0.4f, 1.32f, 0.64f, 0.13f, 5800},
    {"audi", "Audi", 1550, 1000, 7500, {2.95f, 2.18f, 1.69f, 1.35f, 1.10f, 0.91f}, 2.85f, 0.24f, 0.45f, 1.38f, 0.62f, 0.14f, 6200},
    {"muscle", "Muscle", 1500, 1050, 7500, {2.95f, 2.18f, 1.69f, 1.35f, 1.10f, 0.91f}, 2.75f, 0.22f, 0.45f, 1.45f, 0.60f, 0.15f, 6600},
};

std::vector<RosterCar> build() {
  std::vector<RosterCar> cars;
  for (const Row& r : kRows) {
    eng::CarSpec s;
    s.key = r.key;
    s.mass = r.mass;
    s.peakTorque = r.peakTorque;
    s.limiterRpm = r.limiterRpm;
    s.gearRatios = r.ratios;
    s.finalDrive = r.finalDrive;
    s.shiftTime = r.shiftTime;
    s.frontDrive = r.frontDrive;
    s.grip = r.grip;
    s.dragArea = r.dragArea;
    s.downforce = r.downforce;
    s.boostForce = r.boostForce;
    cars.push_back({r.key, r.name, s});
  }
  return cars;
}

}  // namespace

const std::vector<RosterCar>& roster() {
  static const std::vector<RosterCar> cars = build();
  return cars;
}

const RosterCar& rosterCar(int index) {
  const auto& cars = roster();
  if (index < 0 || index >= static_cast<int>(cars.size())) return cars[0];
  return cars[index];
}

int rosterIndex(std::string_view key) {
  const auto& cars = roster();
  for (size_t i = 0; i < cars.size(); ++i)
    if (cars[i].key == key) return static_cast<int>(i);
  return -1;
}

}  // namespace game
