// A whole single-player race, headless at 1/60 s, intro included: the wall
// time it takes against the game time it covers (the median of seven races),
// and where a frame's time goes: the behaviours (starts, fixed steps,
// updates, timed calls, after-updates, trigger callbacks), the physics
// (Bullet and the vehicle model) and the rest (input, UI, audio, scene
// loading, destruction).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/figures.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/subsystem.h"
#include "platform/physics/physics_world.h"
#include "tools/balance.h"
#include "scenes/level_scene.h"
#include "scripts/state/levels.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Two markers in the engine's list of services, one just before the physics
// world and one after everything: the gaps between their hooks are the
// phases of the frame.
struct Phases {
  double physics = 0.0, behaviours = 0.0;
  Clock::time_point mark, stepStart;
};

class BeforePhysics : public eng::Subsystem {
 public:
  explicit BeforePhysics(Phases& p) : p_(p) {}
  void physicsStep(float) override {
    p_.stepStart = Clock::now();
    p_.behaviours += seconds(p_.mark, p_.stepStart);  // starts and fixed-step callbacks
  }
  void render() override { p_.behaviours += seconds(p_.mark, Clock::now()); }  // updates to after-updates

 private:
  Phases& p_;
};

class AfterAll : public eng::Subsystem {
 public:
  explicit AfterAll(Phases& p) : p_(p) {}
  void readInput() override { p_.mark = Clock::now(); }
  void physicsStep(float) override {
    p_.mark = Clock::now();
    p_.physics += seconds(p_.stepStart, p_.mark);
  }

 private:
  Phases& p_;
};

void BM_FullRace(benchmark::State& state) {
  eng::Log::setQuiet(true);
  eng::Engine engine;
  registerLevels(engine);
  const LevelSpec& level = *levelByNumber(1);
  tools::RaceSetup setup;
  setup.skipIntro = false;
  tools::playRace(engine, level, setup);  // builds the level's meshes once, as a player's first race would

  Phases phases;
  BeforePhysics before(phases);
  AfterAll after(phases);
  eng::PhysicsWorld& physics = eng::PhysicsWorld::of(engine);
  engine.removeSubsystem(&physics);
  engine.addSubsystem(&before);
  engine.addSubsystem(&physics);
  engine.addSubsystem(&after);

  long frames = 0;
  double wall = 0.0, game = 0.0;
  double raceGame = 0.0;
  std::vector<double> ratios;  // each race's game s / wall s
  setup.eachFrame = [&](eng::Engine& e) {
    ++frames;
    raceGame += e.time.deltaTime();
  };
  for (auto _ : state) {
    raceGame = 0.0;
    const Clock::time_point t0 = Clock::now();
    const tools::RaceOutcome out = tools::playRace(engine, level, setup);
    const double w = seconds(t0, Clock::now());
    wall += w;
    game += raceGame;
    ratios.push_back(raceGame / w);
    benchmark::DoNotOptimize(out.playerTime);
  }
  // The median race: a busy machine slows some races, not the game.
  const double median = bench::median(ratios);
  const double n = static_cast<double>(frames);
  state.counters["game_s_per_race"] = game / static_cast<double>(state.iterations());
  state.counters["game_s_per_wall_s"] = median;
  bench::recordFigure("race.game_s_per_wall_s", median);
  state.counters["frames_per_race"] = n / static_cast<double>(state.iterations());
  state.counters["behaviours_us_per_frame"] = phases.behaviours / n * 1e6;
  state.counters["physics_us_per_frame"] = phases.physics / n * 1e6;
  state.counters["rest_us_per_frame"] = (wall - phases.behaviours - phases.physics) / n * 1e6;
  engine.removeSubsystem(&before);
  engine.removeSubsystem(&after);
}
BENCHMARK(BM_FullRace)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
