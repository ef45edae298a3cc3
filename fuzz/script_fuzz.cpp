// libFuzzer target: an automation script, as bytes, parsed and run on a
// headless engine with a small scene (objects, tags, a behaviour with fields
// of every kind, timed calls). Any input must end in status 0, 1 or 2 with at
// most one error line, never a crash or a sanitizer report.
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "platform/app/input_script_commands.h"
#include "platform/app/script.h"
#include "platform/app/ui_script_commands.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/ref.h"
#include "platform/prefs/prefs.h"

namespace {

struct Racer : eng::Behaviour {
  ENG_BEHAVIOUR(Racer)
  static bool st;
  static int level;
  bool MissionComplete = false;
  int laps = 0;
  float speed = 0;
  std::string label = "go";
  eng::Ref<eng::Object> Panel;
  void describe(eng::Describer& d) override {
    d.field("MissionComplete", MissionComplete);
    d.field("laps", laps);
    d.field("speed", speed);
    d.field("label", label);
    d.field("Panel", Panel);
    d.op("finish", &Racer::finish);
    d.op("lap", &Racer::lap);
    d.op("freeze", &Racer::freeze);
    d.op("next", &Racer::next);
    d.op("drop", &Racer::drop);
    d.op("quit", &Racer::quit);
  }
  void update() override { speed += 1.0f; }
  void finish() {
    MissionComplete = true;
    if (Panel) Panel->setActive(!Panel->activeSelf());
    invoke("lap", 0.5f);
  }
  void lap() { ++laps; }
  void freeze() { engine().time.setTimeScale(engine().time.timeScale() == 0.0f ? 1.0f : 0.0f); }
  void next() { engine().scenes.load((engine().scenes.activeIndex() + 1) % 3); }
  void drop() {
    if (Panel) engine().destroy(*Panel);
  }
  void quit() { engine().quit(); }
};
bool Racer::st = false;
int Racer::level = 1;
ENG_STATICS(Racer, [](eng::Describer& d) {
  d.field("st", Racer::st);
  d.field("level", Racer::level);
});

void buildLevel(eng::Engine& e) {
  auto& car = e.createObject("Car");
  car.tag = "Player";
  car.transform.setPosition({2.5f, 0, 0});
  auto& canvas = e.createObject("Canvas");
  auto& panel = e.createObject("Pause.Panel", &canvas);
  panel.setActive(false);
  e.createObject("Label", &panel);
  car.add<Racer>().Panel = eng::Ref<eng::Object>(&panel);
}

// Swallows what the script prints.
struct NullBuffer : std::streambuf {
  int overflow(int c) override { return c; }
};

// Seconds beyond the range a frame count can hold are refused by the runner
// itself; the fuzzer only needs inputs that end, so they are skipped here.
bool endsInTime(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> w;
    try {
      w = eng::splitWords(line);
    } catch (const eng::ScriptError&) {
      continue;  // the runner reports the line itself
    }
    for (size_t i = 0; i + 1 < w.size(); ++i)
      if ((i == 0 && w[i] == "seconds") || w[i] == "within")
        if (std::strtod(w[i + 1].c_str(), nullptr) > 1000.0) return false;
  }
  return true;
}

constexpr int kFrameBudget = 600;  // frames per input, then the game quits

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::setQuiet(true);
  eng::registerInputScriptCommands();
  eng::registerUiScriptCommands();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  if (!endsInTime(text)) return -1;
  eng::Prefs prefs;  // in memory
  eng::Prefs::setCurrent(&prefs);
  Racer::st = false;
  Racer::level = 1;
  int status = 0;
  std::string errors;
  {
    eng::Engine engine;
    engine.app.launchUrls = false;
    engine.scenes.add(0, "menu", [](eng::Engine& e) { e.createObject("Menu").tag = "music"; });
    engine.scenes.add(1, "level1", buildLevel);
    engine.scenes.add(2, "level2", buildLevel);
    engine.loadNow(1);
    NullBuffer sink;
    std::ostream out(&sink);
    std::ostringstream err;
    int frames = 0;
    auto frame = [&]() {
      if (++frames > kFrameBudget) engine.quit();
      if (engine.quitRequested()) return false;
      engine.frame(1.0f / 60);
      return true;
    };
    status = eng::runScript(engine, text, "fuzz", out, err, 1.0f / 60, frame);
    errors = err.str();
  }
  eng::Prefs::setCurrent(nullptr);
  // The runner's promise: a known status, and a failure says so in one line.
  size_t lines = 0;
  for (char c : errors) lines += c == '\n';
  if (status < 0 || status > 2 || (status == 0 && lines != 0) || (status != 0 && lines != 1)) std::abort();
  return 0;
}
