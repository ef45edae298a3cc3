// Frame time of a race scene in a 1280x720 window (under Xvfb: Mesa's
// software rasteriser, so these are CPU milliseconds, far above a phone's GPU
// but comparable run to run): 500 meshes (road, gantry, two cars and roadside
// props, each its own draw) with the race HUD, the camera driving down the
// road; then the same with the motion blur at 0.8. The ratio of the two is
// what the blur costs.
#include "platform/sdl/sdl_library.h"
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/figures.h"
#include "bench/shots.h"
#include "content/meshes/car_mesh.h"
#include "content/meshes/road_mesh.h"
#include "content/meshes/scenery_mesh.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/motion_blur_effect.h"
#include "platform/render/renderer.h"
#include "scripts/state/levels.h"
#include "scripts/state/roster.h"
#include "platform/render/window.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_build.h"

namespace {

using namespace eng;

constexpr int kMeshes = 500;
constexpr float kDriveSpeed = 60.0f;  // m/s: the camera moves as in a race
constexpr float kRoadLength = 1200.0f;

struct BenchScene {
  Engine engine;
  std::unique_ptr<Window> window;
  Renderer* renderer = nullptr;
  Object* rig = nullptr;
  MotionBlurEffect* blur = nullptr;
  Text* speed = nullptr;
  int meshes = 0;
  float z = 0.0f;

  bool open() {
    Window::Options o;
    o.vsync = false;  // measure the work, not the display's rate
    window = std::make_unique<Window>(engine, o);
    if (!window->ok()) return false;
    renderer = &engine.subsystem<Renderer>();
    renderer->setWindow(window.get());
    Ui::of(engine).attachRenderer(*renderer);
    build();
    return true;
  }

  void addMesh(Object& parent, const char* name, std::shared_ptr<MeshData> mesh, const Material& m,
               const glm::vec3& at) {
    Object& o = *parent.createChild(name);
    o.add<MeshFilter>(std::shared_ptr<const MeshData>(std::move(mesh)));
    o.add<MeshRenderer>(m);
    o.transform.setLocalPosition(at);
    ++meshes;
  }

  void build() {
    const content::Theme& theme = levelTable()[0].theme;
    Object& world = engine.createObject("World");
    Object& cam = engine.createObject("Camera");
    cam.tag = "MainCamera";
    Camera& camera = cam.add<Camera>();
    blur = &cam.add<MotionBlurEffect>();
    Object& sun = engine.createObject("Sun");
    content::applyTheme(theme, &camera, &sun.add<Light>());

    const content::RoadLook road = content::themedRoad(theme);
    Material asphalt;
    asphalt.grain = 0.7f;
    addMesh(world, "Road", content::roadSection(road, kRoadLength), asphalt, {0, 0, -100});
    Material ground;
    ground.grain = 0.5f;
    addMesh(world, "Ground", content::groundPlane(4000.0f, theme.ground), ground, {0, 0, 500});
    const content::GantryMeshes gantry = content::startGantry(road);
    addMesh(world, "Gantry", gantry.frame, Material{}, {0, 0, 0});
    Material lamps;
    lamps.unlit = true;
    addMesh(world, "Lamps", gantry.lamps, lamps, {0, 0, 0});

    Object& player = engine.createObject("Player");
    content::addCarModel(player, roster::kCars[0].look);
    Object& opponent = engine.createObject("Opponent");
    content::addCarModel(opponent, roster::kCars[3].look);
    opponent.transform.setPosition({-2.5f, 0, 2});
    player.transform.setPosition({2.5f, 0, 0});
    meshes += 14;  // seven parts a car
    rig = &player;
    cam.setParent(&player, false);
    cam.transform.setLocalPosition({1.0f, 2.2f, -7.5f});
    cam.transform.setLocalEulerAngles({9.0f, 0.0f, 0.0f});

    // Roadside props as separate meshes, so that each is a draw of its own.
    const std::shared_ptr<MeshData> props[] = {
        content::pineTree(11.0f, {0.15f, 0.36f, 0.17f}), content::roundTree(8.0f, {0.25f, 0.5f, 0.2f}),
        content::rock(1.4f, {0.5f, 0.5f, 0.48f}, 3), content::lampPost(8.0f)};
    const float edge = road.halfWidth();
    for (int i = 0; meshes < kMeshes; ++i) {
      const float side = i % 2 ? 1.0f : -1.0f;
      const float z = -100.0f + (i / 2) * (kRoadLength / (kMeshes / 2.0f));
      const float out = edge + 2.0f + static_cast<float>((i * 37) % 40);
      addMesh(world, "Prop", props[i % 4], Material{}, {side * out, 0.0f, z});
    }

    // The race HUD: rev dial with needle, speed and gear, the controls,
    // the progress bar and the frame-rate label.
    Object& canvas = ui::canvas(engine, "HUD");
    ui::image(canvas, "Dial", ui::BottomRight, {-200, 200}, {340, 340}, {0.05f, 0.05f, 0.08f, 0.8f}, roundSprite());
    ui::image(canvas, "Window", ui::BottomRight, {-200, 250}, {120, 24}, {0.2f, 0.9f, 0.3f, 0.9f});
    ui::image(canvas, "Needle", ui::BottomRight, {-240, 200}, {150, 10}, {1.0f, 0.25f, 0.1f, 1.0f});
    speed = &ui::text(canvas, "Speed", ui::BottomRight, {-200, 120}, {300, 80}, "0 km/h", 56.0f);
    ui::text(canvas, "Gear", ui::BottomRight, {-200, 300}, {120, 90}, "3", 80.0f);
    ui::button(canvas, "GearUp", ui::BottomRight, {-520, 140}, {260, 160}, "GEAR UP");
    ui::button(canvas, "Boost", ui::BottomLeft, {180, 140}, {260, 160}, "BOOST");
    ui::button(canvas, "Drift", ui::BottomLeft, {480, 140}, {260, 160}, "DRIFT");
    ui::button(canvas, "Pause", ui::TopRight, {-80, -80}, {110, 110}, "II");
    ui::image(canvas, "Progress", ui::Top, {0, -60}, {900, 26}, {0.0f, 0.0f, 0.0f, 0.55f}, roundSprite());
    ui::image(canvas, "PlayerMark", ui::Top, {-120, -60}, {34, 34}, {0.2f, 0.6f, 1.0f, 1.0f}, roundSprite());
    ui::image(canvas, "OpponentMark", ui::Top, {-60, -60}, {34, 34}, {1.0f, 0.3f, 0.2f, 1.0f}, roundSprite());
    ui::text(canvas, "Fps", ui::TopLeft, {120, -40}, {220, 50}, "60 FPS", 32.0f);
    ui::text(canvas, "Status", ui::Top, {0, -140}, {900, 70}, "PERFECT SHIFT!", 54.0f);
  }

  void frame() {
    SDL_Event e;
    while (eng::sdl().PollEvent(&e)) window->handleEvent(e);
    z += kDriveSpeed / 60.0f;
    if (z > kRoadLength - 300.0f) z = 0.0f;
    rig->transform.setPosition({2.5f, 0.0f, z});
    speed->text = std::to_string(static_cast<int>(z)) + " km/h";
    engine.frame(1.0f / 60.0f);
  }

  ~BenchScene() {
    if (renderer) renderer->setWindow(nullptr);
  }
};

BenchScene* scene() {
  static std::unique_ptr<BenchScene> s;
  static bool tried = false;
  if (!tried) {
    tried = true;
    Log::setQuiet(true);
    s = std::make_unique<BenchScene>();
    if (!s->open()) s.reset();
  }
  return s.get();
}

void runFrames(benchmark::State& state, float blur) {
  BenchScene* s = scene();
  if (!s) {
    state.SkipWithError("no window: run under xvfb-run");
    return;
  }
  s->blur->amount = blur;
  s->z = 0.0f;  // the same frames after the warm-up, whatever ran before
  for (int i = 0; i < 5; ++i) s->frame();  // uploads and the blur's targets
  bench::saveShot(*s->renderer, blur > 0.0f ? "render_blur.png" : "render.png");
  const double cpu0 = bench::processCpuMs();
  std::vector<double> frameMs;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    s->frame();
    frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  const double frames = static_cast<double>(std::max<size_t>(frameMs.size(), 1));
  // The median frame, as the other figures: a busy machine slows some frames.
  const double ms = bench::median(frameMs);
  double total = 0.0;
  for (double f : frameMs) total += f;
  state.counters["median_ms"] = ms;
  state.counters["mean_ms"] = total / frames;
  // Every thread's processor time (the rasteriser's too): steadier than the
  // wall time on a busy machine.
  state.counters["cpu_ms"] = (bench::processCpuMs() - cpu0) / frames;
  bench::recordFigure(blur > 0.0f ? "render.frame_blur_ms" : "render.frame_ms", ms);
  const Renderer::Stats& st = s->renderer->stats();
  state.counters["meshes"] = s->meshes;
  state.counters["drawn"] = st.meshesDrawn;
  state.counters["culled"] = st.meshesCulled;
  state.counters["draw_calls"] = st.drawCalls;
  state.counters["triangles"] = static_cast<double>(st.triangles);
}

void BM_Frame500MeshesHud(benchmark::State& state) { runFrames(state, 0.0f); }
void BM_Frame500MeshesHudBlur08(benchmark::State& state) { runFrames(state, 0.8f); }

BENCHMARK(BM_Frame500MeshesHud)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Frame500MeshesHudBlur08)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
