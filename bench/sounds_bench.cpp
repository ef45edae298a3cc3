// How long the synthesised sounds take to make. They are made once per
// process, on first use, so this is what the first menu (music, click) and
// the first race (engines, countdown) wait for.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "content/audio/sounds.h"
#include "scripts/state/roster.h"

// Every allocation counted, for the music's peak below.
namespace {
std::atomic<long> gLive{0}, gPeak{0};
void counted(long bytes) {
  const long now = gLive += bytes;
  long peak = gPeak.load();
  while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
  }
}
}  // namespace

void* operator new(size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  counted(static_cast<long>(malloc_usable_size(p)));
  return p;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  counted(-static_cast<long>(malloc_usable_size(p)));
  std::free(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }

namespace {

template <eng::AudioClipPtr (*Make)()>
void BM_Make(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Make());
}

// One car's engine, by roster index.
void BM_EngineLoop(benchmark::State& state) {
  const roster::Car& car = roster::car(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(sounds::make::engineLoop(car.key, car.voice));
}

// Everything the game uses, as the first run makes it.
void BM_AllSounds(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(sounds::make::click());
    benchmark::DoNotOptimize(sounds::make::swipe());
    benchmark::DoNotOptimize(sounds::make::coins());
    benchmark::DoNotOptimize(sounds::make::countdownBeep());
    benchmark::DoNotOptimize(sounds::make::startTone());
    benchmark::DoNotOptimize(sounds::make::countdown());
    benchmark::DoNotOptimize(sounds::make::gearChange());
    benchmark::DoNotOptimize(sounds::make::boost());
    benchmark::DoNotOptimize(sounds::make::tyreScreech());
    for (const roster::Car& car : roster::kCars) benchmark::DoNotOptimize(sounds::make::engineLoop(car.key, car.voice));
    benchmark::DoNotOptimize(sounds::make::menuMusic());
  }
}

// The music a step at a time, as the browser makes it between frames: the
// longest step is what a frame can lose to it (the steps' sum against the
// one-go making of the same run is their overhead).
void BM_MenuMusicSteps(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  double longest = 0, steps = 0;
  for (auto _ : state) {
    auto making = sounds::make::menuMusicSteps();
    bool done = false;
    steps = 0;
    while (!done) {
      auto t0 = Clock::now();
      done = making->step();
      longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      ++steps;
    }
    benchmark::DoNotOptimize(making->take());
  }
  state.counters["longest_step_ms"] = longest;
  state.counters["steps"] = steps;
}

// The heap the music's making holds at its height, above what was there
// before, and what it keeps (its samples).
void BM_MenuMusicPeak(benchmark::State& state) {
  double peak = 0, kept = 0;
  for (auto _ : state) {
    const long before = gLive.load();
    gPeak = before;
    {
      std::vector<int16_t> samples = sounds::make::menuMusicSamples();
      kept = static_cast<double>(gLive.load() - before);
      benchmark::DoNotOptimize(samples);
    }
    peak = static_cast<double>(gPeak.load() - before);
  }
  state.counters["peak_MB"] = peak / (1 << 20);
  state.counters["kept_MB"] = kept / (1 << 20);
}

}  // namespace

BENCHMARK(BM_MenuMusicPeak)->Name("menuMusicPeak")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MenuMusicSteps)->Name("menuMusicSteps")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Make<sounds::make::click>)->Name("click")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Make<sounds::make::countdown>)->Name("countdown")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Make<sounds::make::tyreScreech>)->Name("tyreScreech")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Make<sounds::make::menuMusic>)->Name("menuMusic")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineLoop)->Name("engineLoop")->Arg(0)->Arg(roster::kCarCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllSounds)->Name("allSounds")->Unit(benchmark::kMillisecond);
