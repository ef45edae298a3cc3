#include "scripts/state/roster.h"

#include <vector>

#include "platform/vehicle/car_spec.h"

namespace roster {

namespace {

// One row per car, slowest first, in roster order. Everything a car's pace
// depends on is here; the gear ratios keep steps of 0.72 to 0.82 so that the
// best moment to change up stays inside the shift window on the dial.
struct Row {
  float mass, peakTorque, limiterRpm;
  std::vector<float> ratios;
  float finalDrive, shiftTime, frontDrive, grip, dragArea, downforce, boostForce;
};

const Row kRows[kCarCount] = {
    //  kg     N m    limit   gears                                          final shift  front grip  CdA   down  boost
    {1650, 420, 7200, {3.20f, 2.30f, 1.75f, 1.38f, 1.12f, 0.92f}, 3.55f, 0.42f, 0.0f, 1.05f, 0.78f, 0.05f, 3500},   // gtr
    {1600, 460, 7200, {3.20f, 2.30f, 1.75f, 1.38f, 1.12f, 0.92f}, 3.45f, 0.40f, 0.0f, 1.08f, 0.76f, 0.06f, 3800},   // skyline
    {1580, 510, 7200, {3.20f, 2.30f, 1.75f, 1.38f, 1.12f, 0.92f}, 3.35f, 0.38f, 0.0f, 1.12f, 0.74f, 0.07f, 4100},   // stylish
    {1620, 580, 7300, {3.10f, 2.25f, 1.72f, 1.36f, 1.11f, 0.92f}, 3.25f, 0.36f, 0.0f, 1.15f, 0.72f, 0.08f, 4400},   // mustang
    {1550, 640, 7400, {3.10f, 2.25f, 1.72f, 1.36f, 1.11f, 0.92f}, 3.15f, 0.33f, 0.0f, 1.20f, 0.70f, 0.10f, 4700},   // limborghini
    {1700, 720, 7300, {3.00f, 2.20f, 1.70f, 1.35f, 1.10f, 0.91f}, 3.05f, 0.31f, 0.35f, 1.22f, 0.70f, 0.10f, 5000},  // dodge
    {1750, 900, 7400, {3.00f, 2.20f, 1.70f, 1.35f, 1.10f, 0.91f}, 2.95f, 0.28f, 0.4f, 1.28f, 0.66f, 0.12f, 5400},   // chiron
    {1600, 900, 7400, {3.00f, 2.20f, 1.70f, 1.35f, 1.10f, 0.91f}, 2.90f, 0.26f, 0.4f, 1.32f, 0.64f, 0.13f, 5800},   // bmw
    {1550, 1000, 7500, {2.95f, 2.18f, 1.69f, 1.35f, 1.10f, 0.91f}, 2.85f, 0.24f, 0.45f, 1.38f, 0.62f, 0.14f, 6200}, // audi
    {1500, 1050, 7500, {2.95f, 2.18f, 1.69f, 1.35f, 1.10f, 0.91f}, 2.75f, 0.22f, 0.45f, 1.45f, 0.60f, 0.15f, 6600}, // muscle
};

std::vector<eng::CarSpec> build() {
  std::vector<eng::CarSpec> specs;
  for (int i = 0; i < kCarCount; ++i) {
    const Row& r = kRows[i];
    eng::CarSpec s;
    s.key = std::string(kCars[i].key);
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
    specs.push_back(s);
  }
  return specs;
}

}  // namespace

int indexOf(std::string_view key) {
  for (int i = 0; i < kCarCount; ++i)
    if (kCars[i].key == key) return i;
  return -1;
}

const eng::CarSpec& spec(int index) {
  static const std::vector<eng::CarSpec> specs = build();
  return specs[static_cast<size_t>(racedIndex(index))];
}

}  // namespace roster
