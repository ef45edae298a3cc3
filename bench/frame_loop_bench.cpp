// The frame loop's own cost: how much the engine adds per behaviour step, and
// what a large queue of pending timed calls costs a frame.
#include <benchmark/benchmark.h>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

struct Spinner : eng::Behaviour {
  ENG_BEHAVIOUR(Spinner)
  float angle = 0;
  int calls = 0;
  void describe(eng::Describer& d) override { d.op("ping", &Spinner::ping); }
  void update() override { angle += 1.0f; }
  void ping() { ++calls; }
};

void fill(eng::Engine& e, int behaviours) {
  e.scenes.add(0, "bench", [behaviours](eng::Engine& en) {
    for (int i = 0; i < behaviours; ++i) en.createObject("o").add<Spinner>();
  });
  e.loadNow(0);
  e.frame(1.0f / 60);  // starts
}

// ns per behaviour step: one frame updates every behaviour once.
void BM_FrameWithBehaviours(benchmark::State& state) {
  eng::Engine e;
  int n = static_cast<int>(state.range(0));
  fill(e, n);
  for (auto _ : state) e.frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_behaviour"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(1000);

// A frame with 10,000 timed calls waiting (none due): the queue must not be
// walked every frame.
void BM_FrameWithPendingCalls(benchmark::State& state) {
  eng::Engine e;
  fill(e, 100);
  auto* s = e.findObjectOfType<Spinner>();
  for (int i = 0; i < state.range(0); ++i) s->invoke("ping", 1.0e6f + static_cast<float>(i));  // never due during the run
  for (auto _ : state) e.frame(1.0f / 60);
  state.counters["pending"] = static_cast<double>(e.pendingCalls());
}
BENCHMARK(BM_FrameWithPendingCalls)->Arg(10000);

// Scheduling and firing: 10,000 calls all due in the same frame.
void BM_ScheduleAndRunCalls(benchmark::State& state) {
  eng::Engine e;
  fill(e, 1);
  auto* s = e.findObjectOfType<Spinner>();
  for (auto _ : state) {
    for (int i = 0; i < state.range(0); ++i) s->invoke("ping", 0.0f);
    e.frame(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScheduleAndRunCalls)->Arg(10000);

}  // namespace

int main(int argc, char** argv) {
  eng::Log::setQuiet(true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
