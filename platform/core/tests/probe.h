#pragma once
// A behaviour that writes each lifecycle step it receives into a shared
// journal as "name.step", so tests can compare the order against the
// frame-loop contract.
#include <string>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/engine.h"

namespace eng::testing {

using Journal = std::vector<std::string>;

class Probe : public Behaviour {
  ENG_BEHAVIOUR(Probe)
 public:
  Probe(Journal& j, std::string n, bool steps = false) : journal(j), name(std::move(n)), logFrames(steps) {}
  Journal& journal;
  std::string name;
  bool logFrames;  // also journal per-frame steps
  int counter = 0;

  void describe(Describer& d) override {
    d.field("counter", counter);
    d.field("name", name);
    d.op("tick", &Probe::tick);
    d.op("cancelTick", &Probe::cancelTick);
  }
  void tick() {
    ++counter;
    put("tick");
  }
  void cancelTick() { cancelInvoke("tick"); }

  void created() override { put("created"); }
  void enabled() override { put("enabled"); }
  void disabled() override { put("disabled"); }
  void start() override { put("start"); }
  void destroyed() override { put("destroyed"); }
  void fixedStep() override {
    if (logFrames) put("fixed");
  }
  void update() override {
    if (logFrames) put("update");
  }
  void afterUpdate() override {
    if (logFrames) put("afterUpdate");
  }
  void gui() override {
    if (logFrames) put("gui");
  }
  void quitting() override { put("quitting"); }
  void put(const char* step) { journal.push_back(name + "." + step); }
};

}  // namespace eng::testing
