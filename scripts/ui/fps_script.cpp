#include "scripts/ui/fps_script.h"

#include <cmath>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/ui/gui.h"

namespace {
// The label's rectangle in GUI pixels: from 100 px left of the right edge.
constexpr float kFromRight = 100.0f, kTop = 10.0f, kWidth = 150.0f, kHeight = 20.0f;
}  // namespace

void fpsScript::describe(eng::Describer& d) {
  d.field("frequency", frequency);
  d.field("fps", fps);
}

void fpsScript::start() { startRoutine(FPS(), "FPS"); }

std::string fpsScript::label(long frames, float seconds) {
  const double rate = seconds > 0.0f ? static_cast<double>(frames) / seconds : 0.0;
  // std::nearbyint rounds as the current mode says: to nearest, ties to even.
  return "FPS: " + std::to_string(static_cast<long long>(std::nearbyint(rate)));
}

eng::Routine fpsScript::FPS() {
  for (;;) {
    const long frames = engine().time.frameCount();
    const float real = engine().time.realtimeSinceStartup();
    co_await eng::waitSeconds(frequency);
    fps = label(engine().time.frameCount() - frames, engine().time.realtimeSinceStartup() - real);
  }
}

void fpsScript::gui() {
  const float w = static_cast<float>(engine().app.screenWidth);
  eng::gui::label({w - kFromRight, kTop, kWidth, kHeight}, fps);
}
