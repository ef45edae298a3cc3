// libFuzzer target: an automation script, as bytes, run headless on the game
// itself: its scenes, its controls and behaviours, on a real SQLite store
// made afresh for each input. The script starts on the main menu and may go
// to the garages and the level select (the races are left to the end-to-end
// tests: a level is too slow to build a million times). Any input must end
// in status 0, 1 or 2 with at most one error line, never a crash or a
// sanitizer report, and a store that says it is persistent must hold what
// the game last wrote when it is opened again.
#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "platform/app/script.h"
#include "platform/audio/audio.h"
#include "platform/core/clock.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "scenes/build_list.h"
#include "scripts/state/keys.h"
#include "scripts/state/scenes.h"
#include "tools/tools.h"

namespace {

std::string g_dir;

// Empties the scratch folder: the store, its journal, the damaged copies.
void clearDir() {
  DIR* d = ::opendir(g_dir.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") ::unlink((g_dir + "/" + name).c_str());
  }
  ::closedir(d);
}

// Swallows what the script prints.
struct NullBuffer : std::streambuf {
  int overflow(int c) override { return c; }
};

// The scenes a script may load here: the front end. A race scene, and times
// beyond what a frame count can hold (the runner refuses those itself), are
// skipped: the fuzzer only needs inputs that end soon.
bool staysInTheFrontEnd(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> w;
    try {
      w = eng::splitWords(line);
    } catch (const eng::ScriptError&) {
      continue;  // the runner reports the line itself
    }
    for (size_t i = 0; i + 1 < w.size(); ++i) {
      if ((i == 0 && w[i] == "seconds") || w[i] == "within")
        if (std::strtod(w[i + 1].c_str(), nullptr) > 20.0) return false;
      if (i == 0 && w[i] == "frames" && std::strtol(w[i + 1].c_str(), nullptr, 10) > 1200) return false;
    }
    // Only the front end's scenes, by name or number; the buttons that start a
    // race (Play, Race, Start in the level select) load one through the engine.
    if (w.size() >= 2 && w[0] == "load") {
      const std::string& s = w[1];
      if (s != scenes::kMenu && s != scenes::kStore && s != scenes::kStoreMul && s != scenes::kLevels &&
          s != "#" + std::to_string(scenes::kMenuIndex) && s != "#" + std::to_string(scenes::kStoreIndex) &&
          s != "#" + std::to_string(scenes::kLevelsIndex) && s != "#" + std::to_string(scenes::kStoreMulIndex))
        return false;
    }
  }
  return true;
}

constexpr int kFrameBudget = 600;  // frames per input, then the game quits

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::setQuiet(true);
  eng::Audio::setOutput(eng::AudioOutput::None);
  registerModules();
  tools::registerTools();
  const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string pattern = std::string(base) + "/dragrace-script-fuzz-XXXXXX";
  if (!::mkdtemp(pattern.data())) std::abort();
  g_dir = pattern;
  std::atexit([] {
    clearDir();
    ::rmdir(g_dir.c_str());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  if (!staysInTheFrontEnd(text)) return -1;
  clearDir();
  eng::Statics::resetAll();
  eng::clock::reset();
  const std::string path = g_dir + "/prefs.sqlite3";
  int status = 0;
  std::string errors;
  bool persistent = false;
  std::string lastName;
  int lastCash = 0;
  {
    eng::Prefs prefs(path);
    eng::Prefs::setCurrent(&prefs);
    {
      eng::Engine engine;
      engine.app.launchUrls = false;
      engine.app.drawsFrames = false;
      registerScenes(engine);
      engine.loadNow(engine.scenes.indexOf(std::string(scenes::kMenu)));
      NullBuffer sink;
      std::ostream out(&sink);
      std::ostringstream err;
      int frames = 0;
      auto frontEnd = [&] {
        const int at = engine.scenes.activeIndex();
        return at < scenes::kFirstLevelIndex || at == scenes::kStoreMulIndex;
      };
      auto frame = [&]() {
        // A race the front end started (Play, the level select's START) ends the input.
        if (++frames > kFrameBudget || !frontEnd()) engine.quit();
        if (engine.quitRequested()) return false;
        engine.frame(1.0f / 60);
        return true;
      };
      status = eng::runScript(engine, text, "fuzz", out, err, 1.0f / 60, frame);
      errors = err.str();
      if (!engine.quitRequested()) engine.quit();
    }
    eng::Prefs::setCurrent(nullptr);
    persistent = prefs.persistent();
    lastName = prefs.getString(keys::kP1);
    lastCash = prefs.getInt(keys::kCash);
  }
  // The runner's promise: a known status, and a failure says so in one line.
  size_t lines = 0;
  for (char c : errors) lines += c == '\n';
  if (status < 0 || status > 2 || (status == 0 && lines != 0) || (status != 0 && lines != 1)) std::abort();
  // The store's: what the game held at the end is what the next start finds.
  if (persistent) {
    eng::Prefs again(path);
    if (again.getString(keys::kP1) != lastName || again.getInt(keys::kCash) != lastCash) std::abort();
  }
  return 0;
}
