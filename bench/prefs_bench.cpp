// The preference store's costs: a read is a map lookup, a write that changes
// a value is one committed, synced SQLite transaction, and a write of the value
// already stored costs nothing on disk. Opening reads the whole file once.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/prefs/prefs.h"

namespace {

// A scratch directory for one benchmark, removed afterwards.
struct Scratch {
  std::string dir;
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dragrace-prefs-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data()) ? pattern : "";
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string store() const { return dir + "/prefs.sqlite3"; }
};

// The keys a garage scene holds: a roster's worth of ownership flags and more.
void fill(eng::Prefs& p, int keys) {
  p.setInt("cash", 8000);
  p.setFloat("sound", 1.0f);
  p.setString("p1", "plyr1");
  for (int i = 0; i < keys; ++i) p.setInt("key" + std::to_string(i), i);
}

void BM_PrefsWriteChangedInt(benchmark::State& state) {
  Scratch s;
  eng::Prefs p(s.store());
  int v = 0;
  for (auto _ : state) p.setInt("cash", ++v);
  state.counters["persistent"] = p.persistent();
}
BENCHMARK(BM_PrefsWriteChangedInt)->Unit(benchmark::kMicrosecond);

// A slider dragged over a value it already holds, a flag set every frame.
void BM_PrefsWriteUnchangedInt(benchmark::State& state) {
  Scratch s;
  eng::Prefs p(s.store());
  for (auto _ : state) p.setInt("cash", 8000);
}
BENCHMARK(BM_PrefsWriteUnchangedInt);

void BM_PrefsWriteChangedString(benchmark::State& state) {
  Scratch s;
  eng::Prefs p(s.store());
  std::string names[2] = {"plyr1", "a longer player name"};
  int i = 0;
  for (auto _ : state) p.setString("p1", names[++i & 1]);
}
BENCHMARK(BM_PrefsWriteChangedString)->Unit(benchmark::kMicrosecond);

void BM_PrefsWriteMemoryOnly(benchmark::State& state) {
  eng::Prefs p;
  int v = 0;
  for (auto _ : state) p.setInt("cash", ++v);
}
BENCHMARK(BM_PrefsWriteMemoryOnly);

// The menu reads "cash" for its label every frame.
void BM_PrefsReadInt(benchmark::State& state) {
  Scratch s;
  eng::Prefs p(s.store());
  fill(p, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(p.getInt("cash"));
}
BENCHMARK(BM_PrefsReadInt)->Arg(16)->Arg(1000);

void BM_PrefsReadMissing(benchmark::State& state) {
  eng::Prefs p;
  fill(p, 16);
  for (auto _ : state) benchmark::DoNotOptimize(p.getInt("unlockedlevel", 1));
}
BENCHMARK(BM_PrefsReadMissing);

void BM_PrefsReadString(benchmark::State& state) {
  eng::Prefs p;
  fill(p, 16);
  for (auto _ : state) benchmark::DoNotOptimize(p.getString("p1"));
}
BENCHMARK(BM_PrefsReadString);

// Game start: open the player's store and load every key.
void BM_PrefsOpen(benchmark::State& state) {
  Scratch s;
  { eng::Prefs p(s.store()); fill(p, static_cast<int>(state.range(0))); }
  for (auto _ : state) {
    eng::Prefs p(s.store());
    benchmark::DoNotOptimize(p.getInt("cash"));
  }
}
BENCHMARK(BM_PrefsOpen)->Arg(16)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
