#include "platform/app/runner.h"

#include "platform/app/run_log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <type_traits>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <new>
#include <sstream>

#include "platform/app/script.h"
#include "platform/app/script_end.h"
#if DRAGRACE_HAS_AUDIO
#include "platform/app/sound_script.h"
#include "platform/audio/audio.h"
#endif
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace eng {

namespace {
struct Mode {
  std::string help;
  RunMode run;
};
// Built on first use, so a mode can be added even during static initialisation.
std::map<std::string, Mode>& modes() {
  static std::map<std::string, Mode> m;
  return m;
}
struct Flag {
  std::string help;
  RunFlag apply;
};
// Flags adjust the engine before a run and several can be combined; a mode takes the place of the
// run.
std::map<std::string, Flag>& runFlags() {
  static std::map<std::string, Flag> f;
  return f;
}

const char* kUsage =
    "usage: dragrace [options]\n"
    "  Starts the game in a window (the main menu). Options:\n"
    "  --headless          run without a window or sound device, at a fixed frame time\n"
    "  --script FILE|-     run an automation script (from a file, or - for standard input)\n"
    "  --prefs FILE        use this preference store instead of the player's own\n"
    "  --scene NAME        open this scene instead of the first one\n"
    "  --dt SECONDS        headless frame time (default 1/60)\n"
    "  --seed N            seed of the random generator (the camera shake)\n"
    "  --width W --height H  window size (default 1280x720)\n"
    "  --fullscreen        start in fullscreen (F11 toggles)\n"
    "  --frame-times FILE  windowed: write every frame's time and memory to FILE at the end\n"
    "  --version           the game's version\n"
    "  --help              this text\n";

struct UsageError {
  std::string message;
};

// Moves i onto the value, so the caller's loop goes on after it. The next argument is taken
// whatever it looks like, even another option.
std::string takeValue(int argc, char** argv, int& i) {
  std::string flag = argv[i];
  if (i + 1 >= argc) throw UsageError{flag + " needs a value"};
  return argv[++i];
}

template <class T>
T parseNumber(const std::string& flag, const std::string& text, T lo, T hi) {
  std::istringstream in(text);
  T v{};
  // A stream reads "-1" into an unsigned number as its largest value.
  const bool negative = text.find('-') != std::string::npos;
  if ((std::is_unsigned_v<T> && negative) || !(in >> v) || !in.eof() || v < lo || v > hi)
    throw UsageError{flag + ": \"" + oneLine(text) + "\" is not a valid value"};
  return v;
}

// What --script names must be a regular file: a folder would run nothing, a
// device be read for ever. The store must be a regular file, one not made
// yet, or a folder (which the store itself reports and plays on in memory,
// as for the player's own store): a device would get a journal beside it.
void needRegularFile(const std::string& flag, const char* what, const std::string& path, bool store) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (store && errno == ENOENT) return;
    throw UsageError{flag + ": cannot read " + what + " " + oneLine(path) + " (" + std::strerror(errno) + ")"};
  }
  if (!S_ISREG(st.st_mode) && !(store && S_ISDIR(st.st_mode)))
    throw UsageError{flag + ": " + oneLine(path) + " is not a regular file"};
}

RunOptions parseOptions(int argc, char** argv, std::string& mode) {
  RunOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--headless") o.headless = true;
    else if (a == "--prefs") {
      // An empty name would fall back to the player's own store.
      o.prefsPath = takeValue(argc, argv, i);
      if (o.prefsPath.empty()) throw UsageError{"--prefs needs a file name"};
      needRegularFile(a, "store", o.prefsPath, true);
    }
    else if (a == "--scene") o.scene = takeValue(argc, argv, i);
    else if (a == "--script") {
      o.script = takeValue(argc, argv, i);
      if (o.script.empty()) throw UsageError{"--script needs a file name or -"};
      if (o.script != "-") needRegularFile(a, "script", o.script, false);
    }
    else if (a == "--dt") o.dt = parseNumber<float>(a, takeValue(argc, argv, i), 1e-4f, 1.0f);
    else if (a == "--seed") o.seed = parseNumber<uint32_t>(a, takeValue(argc, argv, i), 0u, 4294967295u);
    else if (a == "--width") o.width = parseNumber<int>(a, takeValue(argc, argv, i), 160, 16384);
    else if (a == "--height") o.height = parseNumber<int>(a, takeValue(argc, argv, i), 120, 16384);
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--frame-times") {
      o.frameTimes = takeValue(argc, argv, i);
      if (o.frameTimes.empty()) throw UsageError{"--frame-times needs a file name"};
    }
    else if (runFlags().count(a)) o.flags.push_back(a);
    else if (modes().count(a)) {
      mode = a;
      for (++i; i < argc; ++i) o.modeArgs.push_back(argv[i]);  // the rest belongs to the mode
    } else if (a == "--help" || a == "-h") {
      mode = "--help";
    } else if (a == "--version") {
      mode = "--version";
    } else {
      throw UsageError{"unknown option " + oneLine(a)};
    }
  }
  return o;
}

}  // namespace

bool readScript(const std::string& source, std::string& text, std::string& error) {
  std::ifstream file;
  std::istream* in = &std::cin;
  if (source != "-") {
    file.open(source, std::ios::binary);
    if (!file) {
      error = "cannot read script " + oneLine(source);
      return false;
    }
    in = &file;
  }
  // Standard input may be anything (a device that never ends): read up to the bound.
  text.clear();
  char buf[1 << 16];
  while (in->read(buf, sizeof buf) || in->gcount() > 0) {
    if (text.size() + static_cast<size_t>(in->gcount()) > kMaxScriptBytes) {
      error = "script " + (source == "-" ? std::string("on standard input") : oneLine(source)) + " is longer than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
      return false;
    }
    text.append(buf, static_cast<size_t>(in->gcount()));
  }
  return true;
}

void addRunFlag(const std::string& flag, const std::string& help, RunFlag apply) {
  // Adding the same flag again replaces the earlier entry.
  runFlags()[flag] = Flag{help, std::move(apply)};
}

void addRunMode(const std::string& flag, const std::string& help, RunMode mode) {
  modes()[flag] = Mode{help, std::move(mode)};
}

void loadFirstScene(Engine& engine, const RunOptions& opts) {
  std::string first = opts.scene.empty() ? engine.scenes.first() : opts.scene;
  // With no name from the options or the scene list, nothing is loaded.
  if (!first.empty()) engine.loadNow(engine.scenes.indexOf(first));
}

int runHeadless(Engine& engine, const RunOptions& opts) {
  engine.app.launchUrls = false;  // a headless run never opens a browser
  engine.app.drawsFrames = false;
#if DRAGRACE_HAS_AUDIO
  Audio::openAhead();
#endif
  loadFirstScene(engine, opts);
  if (!opts.script.empty()) {
    std::string text, error;
    if (!readScript(opts.script, text, error)) {
      std::cerr << "dragrace: " << error << "\n";
      return 2;
    }
    const int status = runScript(engine, text, opts.script == "-" ? "stdin" : opts.script, std::cout, std::cerr, opts.dt);
    announceScriptEnd(status);
    return status;
  }
  while (!engine.quitRequested()) engine.frame(opts.dt);
  return 0;
}

namespace {
// An allocation that fails (a low memory limit) ends the game with one line,
// on any thread, before anything half made is used; the store keeps what it
// last committed. Written without allocating.
void outOfMemory() {
  static const char kLine[] = "dragrace: out of memory; the game stops\n";
  static std::atomic_flag said = ATOMIC_FLAG_INIT;  // two threads may fail at once: one line
  if (said.test_and_set()) {
    for (;;) ::pause();  // the first one says it and ends the process
  }
  [[maybe_unused]] ssize_t n = ::write(2, kLine, sizeof kLine - 1);
  std::_Exit(kOutOfMemoryStatus);
}
}  // namespace

namespace {
// The browser's store, once its step has opened it: on the heap for the
// tab's life (the page's loop outlives dragraceMain's frame there).
std::unique_ptr<Prefs>& browserStore() {
  static std::unique_ptr<Prefs> store;
  return store;
}

// The browser's window opens the player's store as the loading frame's first
// step: SQLite's first use is a long stretch of the page's thread there (the
// browser compiles its code as it is first called), which would hold the
// page before its first frame. The desktop opens it here, before anything.
bool storeOpensBehindLoadingFrame(const std::string& mode, const RunOptions& opts) {
#ifdef __EMSCRIPTEN__
  return mode.empty() && !opts.headless;
#else
  (void)mode;
  (void)opts;
  return false;
#endif
}

// One tab is one process: no other copy can hold the store there (a store
// that said so would keep its writes in memory, away from the file).
void openBrowserStore(const std::string& path) {
  browserStore() = std::make_unique<Prefs>(path);
  Prefs::setCurrent(browserStore().get());
}
}  // namespace

int dragraceMain(int argc, char** argv, const std::function<void(Engine&)>& registerScenes) {
  std::set_new_handler(outOfMemory);
  RunOptions opts;
  std::string mode;
  try {
    opts = parseOptions(argc, argv, mode);
  } catch (const UsageError& e) {
    std::cerr << "dragrace: " << e.message << " (see --help)\n";
    return 2;
  }
  if (mode == "--help") {
    std::cout << kUsage;
    for (auto& [flag, f] : runFlags()) std::cout << "  " << flag << "  " << f.help << "\n";
    for (auto& [flag, m] : modes()) std::cout << "  " << flag << "  " << m.help << "\n";
    return 0;
  }
  if (mode == "--version") {
    std::cout << "dragrace " DRAGRACE_VERSION "\n";
    return 0;
  }
#ifndef __EMSCRIPTEN__
  // A player's run keeps its log: a window on the player's own store. Tests
  // and tools (headless, or with a store of their own) leave it alone.
  const bool keepsRunLog = mode.empty() && !opts.headless && opts.prefsPath.empty();
  if (keepsRunLog) RunLog::start(DRAGRACE_VERSION, argc, argv);
#endif

  // The script's journals start before anything can log or sound.
  startLogJournal();
#if DRAGRACE_HAS_AUDIO
  registerSoundScript();
#endif
  // The store and the engine live on the heap: in the browser the page's
  // loop goes on using them after this function has handed it the frames.
  // The tools (--dyno, --balance) measure the game, they do not play it: they
  // leave the player's store alone (and free for a game running meanwhile)
  // unless --prefs names one.
  std::unique_ptr<Prefs> store;
  const std::string storePath = opts.prefsPath.empty() ? Prefs::defaultPath() : opts.prefsPath;
  if (!mode.empty() && opts.prefsPath.empty()) {
    store = std::make_unique<Prefs>();
  } else if (storeOpensBehindLoadingFrame(mode, opts)) {
    opts.openStore = [storePath] { openBrowserStore(storePath); };
  } else {
    store = std::make_unique<Prefs>(storePath);
  }
  // A second copy on the same store would overwrite the first one's progress
  // with its own stale values; it stops here (the store said why).
  if (store && store->inUseElsewhere()) {
#ifndef __EMSCRIPTEN__
    if (keepsRunLog) RunLog::finish(2);
#endif
    return 2;
  }
  if (store) Prefs::setCurrent(store.get());
  int status = 0;
  {
    auto enginePtr = std::make_unique<Engine>();
    Engine& engine = *enginePtr;
    engine.seedRandom(opts.seed);
    engine.app.screenWidth = opts.width;
    engine.app.screenHeight = opts.height;
    registerScenes(engine);
    for (const std::string& f : opts.flags) runFlags()[f].apply(engine);

    if (!mode.empty()) {
      status = modes()[mode].run(engine, opts);
    } else {
      if (!opts.scene.empty() && !engine.scenes.has(opts.scene)) {
        std::cerr << "dragrace: --scene: no scene \"" << oneLine(opts.scene) << "\" in the build list\n";
        status = 2;
      } else {
        status = opts.headless ? runHeadless(engine, opts) : runWindowed(engine, opts);
      }
    }
    if (!engine.quitRequested()) engine.quit();
  }
  Prefs::setCurrent(nullptr);
  browserStore().reset();
#ifndef __EMSCRIPTEN__
  if (keepsRunLog) RunLog::finish(status);
#endif
  return status;
}

}  // namespace eng
