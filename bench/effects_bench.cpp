// What the race's effects cost: a frame of the real "Neon Night" level in a
// 1280x720 window (under Xvfb: Mesa's software rasteriser), frozen in the
// turn with the tyres smoking, drawn with every effect on (motion blur at
// 0.8, the smoke and skid marks, the light glow, the neon, the booster's
// flame and its glow) against the same frame with all of them off, measured
// alternately in the same run. The counter "ratio" is on / off;
// ratio_sprites and ratio_blur are each part alone. The frame times are the
// median of twelve rounds of three frames of each.
#include "platform/sdl/sdl_library.h"
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/figures.h"
#include "bench/shots.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/render/motion_blur_effect.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_set.h"
#include "platform/render/window.h"
#include "platform/ui/ui.h"
#include "scenes/level_scene.h"
#include "scripts/car/tyre_smoke.h"
#include "scripts/race/drifting.h"
#include "scripts/race/game_mnger.h"
#include "scripts/state/scenes.h"
#include "scripts/track/speed_mapper.h"
#include "scripts/track/speed_streaks.h"
#include "tools/race_bot.h"

namespace {

struct EffectsScene {
  eng::Prefs store;
  eng::Engine engine;
  std::unique_ptr<eng::Window> window;
  eng::Renderer* renderer = nullptr;
  std::vector<eng::SpriteSet*> sprites;
  eng::MotionBlurEffect* blur = nullptr;
  eng::Object* flame = nullptr;

  bool open() {
    eng::Prefs::setCurrent(&store);
    store.setInt("currentcar", 4);
    registerLevels(engine);
    engine.loadNow(scenes::levelIndex(9));
    tools::RaceBot bot;
    bot.shift = tools::ShiftStyle::Perfect;
    bot.drift = true;
    engine.frame(1.0f / 60.0f);
    auto* gm = engine.findObjectOfType<GameMnger>();
    gm->skiped();
    eng::Object* player = nullptr;
    // Headless up to the turn, until the smoke is thick.
    for (int i = 0; i < 60 * 90; ++i) {
      if (gm->Risk && gm->Risk->activeSelf()) gm->go();
      bot.beforeFrame(engine);
      engine.frame(1.0f / 60.0f);
      player = engine.findWithTag("Player");
      if (player && player->get<Drifting>()->DriftStart && player->get<TyreSmoke>()->smoke->sprites.size() > 60) break;
    }
    if (!player) return false;
    engine.time.setTimeScale(0.0f);
    eng::Window::Options o;
    o.vsync = false;
    o.samples = 0;
    window = std::make_unique<eng::Window>(engine, o);
    if (!window->ok()) return false;
    renderer = &engine.subsystem<eng::Renderer>();
    renderer->setWindow(window.get());
    eng::Ui::of(engine).attachRenderer(*renderer);
    for (const auto& root : engine.allRoots())
      for (eng::SpriteSet* s : root->getAllInChildren<eng::SpriteSet>(true)) sprites.push_back(s);
    blur = engine.findObjectOfType<eng::MotionBlurEffect>();
    if (auto* mapper = engine.findObjectOfType<speedMapper>()) mapper->setEnabled(false);
    flame = player->child("Exhaust");
    return blur != nullptr;
  }

  void effects(bool spritesOn, bool blurOn) {
    for (eng::SpriteSet* s : sprites) s->setEnabled(spritesOn);
    blur->amount = blurOn ? 0.8f : 0.0f;
    if (flame) flame->setActive(spritesOn);
  }

  // Wall milliseconds a frame; cpuMs gets the processor time of all the
  // process's threads (the software rasteriser's too) a frame, which a busy
  // machine disturbs far less than the wall time, and mainMs that of this
  // thread (the game, and the driver's vertex work and binning).
  double frames(int n, double* cpuMs = nullptr, double* mainMs = nullptr) {
    const double cpu0 = bench::processCpuMs();
    const double main0 = bench::threadCpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) {
      SDL_Event e;
      while (eng::sdl().PollEvent(&e)) window->handleEvent(e);
      engine.frame(1.0f / 60.0f);
    }
    if (cpuMs) *cpuMs += (bench::processCpuMs() - cpu0) / n;
    if (mainMs) *mainMs += (bench::threadCpuMs() - main0) / n;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / n;
  }

  ~EffectsScene() {
    if (renderer) renderer->setWindow(nullptr);
    window.reset();
    eng::Prefs::setCurrent(nullptr);
  }
};

void BM_RaceFrameEffectsOnVsOff(benchmark::State& state) {
  eng::Log::setQuiet(true);
  auto scene = std::make_unique<EffectsScene>();
  if (!scene->open()) {
    state.SkipWithError("no window or no turn: run under xvfb-run");
    return;
  }
  size_t puffs = 0;
  for (eng::SpriteSet* s : scene->sprites) puffs += s->sprites.size();
  scene->effects(true, true);
  scene->frames(5);  // the blur's targets, the uploads
  bench::saveShot(*scene->renderer, "effects_on.png");
  scene->effects(false, false);
  scene->frames(5);
  bench::saveShot(*scene->renderer, "effects_off.png");
  // Each round times three frames of each kind; the figures are the median
  // rounds, as the other benchmarks' (a busy machine slows some rounds).
  std::vector<double> on, off, spritesOnly, blurOnly;
  double onCpu = 0.0, offCpu = 0.0, onMain = 0.0, offMain = 0.0, spritesCpu = 0.0, blurCpu = 0.0;
  for (auto _ : state) {
    scene->effects(true, true);
    on.push_back(scene->frames(3, &onCpu, &onMain));
    scene->effects(false, false);
    off.push_back(scene->frames(3, &offCpu, &offMain));
    scene->effects(true, false);
    spritesOnly.push_back(scene->frames(3, &spritesCpu));
    scene->effects(false, true);
    blurOnly.push_back(scene->frames(3, &blurCpu));
  }
  const double n = static_cast<double>(state.iterations());
  const double onMs = bench::median(on), offMs = bench::median(off);
  state.counters["on_ms"] = onMs;
  state.counters["off_ms"] = offMs;
  state.counters["ratio"] = offMs > 0.0 ? onMs / offMs : 0.0;
  state.counters["on_cpu_ms"] = onCpu / n;
  state.counters["off_cpu_ms"] = offCpu / n;
  state.counters["on_main_ms"] = onMain / n;
  state.counters["off_main_ms"] = offMain / n;
  state.counters["sprites_cpu_ms"] = spritesCpu / n;
  state.counters["blur_cpu_ms"] = blurCpu / n;
  // What each part adds, against the same plain frame.
  state.counters["ratio_sprites"] = offMs > 0.0 ? bench::median(spritesOnly) / offMs : 0.0;
  state.counters["ratio_blur"] = offMs > 0.0 ? bench::median(blurOnly) / offMs : 0.0;
  state.counters["sprites"] = static_cast<double>(puffs);
  const eng::Renderer::Stats& st = scene->renderer->stats();
  state.counters["draw_calls"] = st.drawCalls;
  state.counters["triangles"] = static_cast<double>(st.triangles);
  bench::recordFigure("render.race_frame_effects_ms", onMs);
  bench::recordFigure("render.race_frame_effects_ratio", offMs > 0.0 ? onMs / offMs : 0.0);
}

BENCHMARK(BM_RaceFrameEffectsOnVsOff)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(12);

}  // namespace

BENCHMARK_MAIN();
