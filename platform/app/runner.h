#pragma once
// The command line and the two ways the game runs: in a window, or headless
// at a fixed frame time driven by a script.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Engine;

struct RunOptions {
  bool headless = false;
  std::string prefsPath;   // "" = the player's own store
  std::string scene;       // "" = the first scene of the build list
  float dt = 1.0f / 60.0f; // headless frame time
  uint32_t seed = 12345;
  std::string script;      // file, or "-" for standard input
  int width = 1280, height = 720;
  bool fullscreen = false;
  std::string frameTimes;  // windowed: every frame's wall time to this file at the end
  std::vector<std::string> modeArgs;  // flags after a mode, like --csv for --dyno
  std::vector<std::string> flags;     // the game's own switches given (addRunFlag)
  // Set where the store opens behind the window's loading frame (the
  // browser): its first step calls it. Until then nothing reads the store.
  std::function<void()> openStore;
};

// Extra ways to run the game, each named by a flag (--dyno, --balance); they
// get the engine with the scenes registered and the store open.
using RunMode = std::function<int(Engine&, const RunOptions&)>;
void addRunMode(const std::string& flag, const std::string& help, RunMode mode);

// Extra switches of the game's own (--fps), each with what it does to the
// engine once the scenes are registered, before the first scene loads.
using RunFlag = std::function<void(Engine&)>;
void addRunFlag(const std::string& flag, const std::string& help, RunFlag apply);

// The window's icon, painted at the size asked: size x size RGBA pixels,
// rows from the top. The game sets it before dragraceMain.
using IconPainter = std::vector<uint8_t> (*)(int size);
void setWindowIcon(IconPainter paint);

// Loads opts.scene, or the first scene of the build list (nothing when the
// list is empty). Each runner calls it once its devices are open, so that the
// first scene's sounds go to the right device.
void loadFirstScene(Engine& engine, const RunOptions& opts);

// Headless: frames at opts.dt, the script's commands, exit status of the script.
int runHeadless(Engine& engine, const RunOptions& opts);
// Windowed: the SDL window, renderer, audio and input (platform/app/window_main.cpp).
int runWindowed(Engine& engine, const RunOptions& opts);

// A script's text from its file, or from standard input for "-", up to
// kMaxScriptBytes; false with the one-line error otherwise.
inline constexpr size_t kMaxScriptBytes = size_t{64} << 20;
bool readScript(const std::string& source, std::string& text, std::string& error);

// The exit status of a run that ran out of memory.
inline constexpr int kOutOfMemoryStatus = 3;

// Parses the command line, opens the store, registers the scenes and runs.
int dragraceMain(int argc, char** argv, const std::function<void(Engine&)>& registerScenes);

}  // namespace eng
