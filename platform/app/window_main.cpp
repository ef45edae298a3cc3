// The windowed run: the SDL window, the renderer, the speakers and the input
// of a player. With --script the same script language as headless runs drives
// the window at the fixed frame time, and `screenshot FILE` can save frames.
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "platform/ads/ad_overlay.h"
#include "platform/app/load_steps.h"
#include "platform/app/loading_screen.h"
#include "platform/app/runner.h"
#include "platform/app/main_loop.h"
#include "platform/app/script.h"
#include "platform/app/script_end.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/turn_card.h"
#include "platform/ui/ui.h"

namespace eng {

namespace {

// `screenshot FILE`: a PNG of the frame last shown. Registered with the
// script language for every run; headless runs have no renderer and say so.
const bool kScreenshotCommand = [] {
  ScriptRegistry::addCommand("screenshot", [](ScriptContext& ctx, const std::vector<std::string>& args) {
    if (args.size() != 2) throw ScriptError{"screenshot needs one FILE"};
    Renderer* renderer = ctx.engine.findSubsystem<Renderer>();
    if (!renderer) throw ScriptError{"screenshot works in windowed runs only (this run has no window)"};
    std::string error;
    if (!renderer->saveScreenshot(args[1], error)) throw ScriptError{"screenshot " + args[1] + ": " + error, 1};
    ctx.out << "screenshot " << args[1] << "\n";
  });
  return true;
}();

}  // namespace

namespace {
IconPainter gIconPainter = nullptr;
constexpr int kIconSize = 64;  // what window managers show, from a taskbar to a task switcher
}  // namespace

void setWindowIcon(IconPainter paint) { gIconPainter = paint; }

int runWindowed(Engine& engine, const RunOptions& opts) {
  (void)kScreenshotCommand;
  // Behind the loading frame, before the first scene's pieces: the store
  // (where the runner leaves it to the window), the speakers (opened ahead
  // on a worker on the desktop; the engine's before anything can sound), and
  // the programs a scene draws with (the loading frame needs only the 2D one).
  // In the browser each is a stretch of the page's thread of its own.
  std::vector<LoadStep> start;
  if (opts.openStore) start.push_back(LoadStep{"store", opts.openStore});
  start.push_back(LoadStep{"speakers", [&engine] { engine.subsystem<Audio>(); }});
  start.push_back(LoadStep{"shaders", [&engine] {
                             if (Renderer* r = engine.findSubsystem<Renderer>()) r->prepareShaders();
                           }});
  // The first scene's sounds and pictures begin on a worker at once, while
  // the window opens.
  LoadSteps steps = firstSceneSteps(engine, opts, std::move(start));
  // Last, behind the built scene: the motion blur's passes drawn once, so a
  // race's first blurred frame does not wait for the driver to make them.
  steps.add(LoadStep{"effects",
                     [&engine] {
                       if (Renderer* r = engine.findSubsystem<Renderer>()) r->prepareMotionBlur();
                     },
                     false, true});
#ifdef __EMSCRIPTEN__
  // After the blur's passes (which wait for the driver): the GPU process
  // compiles the other mesh programs while the menu waits for the player.
  // A driver in this process (the desktop) would hold the load, and their
  // memory, for programs some scenes never use.
  steps.add(LoadStep{"programs", [&engine] {
                       if (Renderer* r = engine.findSubsystem<Renderer>()) r->beginShadersAhead();
                     },
                     false, true});
#endif
  steps.startWorker();
  // So do the speakers; they are the engine's once it plays anything.
  Audio::setOutput(AudioOutput::Speakers);
  Audio::openAhead();

  Window::Options wo;
  wo.width = opts.width;
  wo.height = opts.height;
  wo.fullscreen = opts.fullscreen;
#ifndef __EMSCRIPTEN__
  // The page's icon is its manifest's.
  if (gIconPainter) {
    wo.iconSize = kIconSize;
    wo.icon = gIconPainter(kIconSize);
  }
#endif
  // On the heap: in the browser the page's loop goes on after this returns.
  auto session = std::make_unique<WindowSession>(engine, wo);
  Window& window = session->window;
  if (!window.ok()) {
    std::cerr << "dragrace: " << window.error() << " (the game can still run with --headless)\n";
    return 2;
  }
  Renderer& renderer = engine.subsystem<Renderer>();
  renderer.setWindow(&window);
  session->renderer = &renderer;
  Ui::of(engine).attachRenderer(renderer);
  installAdOverlay(engine);
#ifndef __EMSCRIPTEN__
  installTurnCard(engine);  // the page has its own
#endif
  if (!opts.frameTimes.empty()) session->frameTimes = std::make_unique<FrameTimes>(opts.frameTimes);
  // The first frame on screen: the loading frame. The rest of the first
  // scene is made behind it, one stretch of work between its redraws.
  session->loading = std::make_unique<LoadingScreen>(renderer, std::move(steps), wo.vsync);
#ifdef __EMSCRIPTEN__
  // The page's first frame draws it, in a task of its own after this one
  // (the window's opening); a script's screenshot may want it at once.
  if (!opts.script.empty()) session->loading->show();
#else
  session->loading->show();
#endif

  if (!opts.script.empty()) {
    yieldToPage();
    std::string text, error;
    if (!readScript(opts.script, text, error)) {
      std::cerr << "dragrace: " << error << "\n";
      return 2;
    }
    FrameFn frame = [&] {
      session->pumpEvents();
      if (engine.quitRequested()) return false;
      engine.frame(opts.dt);
      if (session->frameTimes) session->frameTimes->frameDone(engine);
      yieldToPage();
      return !engine.quitRequested();
    };
    // The script starts with the loading frame on screen: `screenshot` and
    // `print frame` see it as it is (the frame count is 0 throughout the
    // load); any other command lets the load finish first, so every script
    // meets its first scene built, as in a headless run.
    auto beforeCommand = [&](const std::vector<std::string>& words) {
      if (words[0] == "screenshot" || (words[0] == "print" && words.size() == 2 && words[1] == "frame")) return;
      const bool wasLoading = session->loading != nullptr;
      while (!engine.quitRequested() && session->loadingGoesOn()) {
        session->pumpEvents();
        yieldToPage();
      }
      // The game's frames are timed from the end of the load.
      if (wasLoading && !session->loading && session->frameTimes) session->frameTimes->start();
    };
    const int status = runScript(engine, text, opts.script == "-" ? "stdin" : opts.script, std::cout, std::cerr,
                                 opts.dt, frame, beforeCommand);
    announceScriptEnd(status);
    return status;
  }
  return runInteractiveLoop(std::move(session));
}

}  // namespace eng
