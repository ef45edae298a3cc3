#pragma once
// A real window (under Xvfb) over a scene of the build list, for tests that
// look at what a player sees: the frame's pixels, what changes when one
// object is hidden, and the screen rectangle of a UI element.
#include "platform/sdl/sdl_library.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/testing.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/ui.h"

namespace screentest {

struct Pixel {
  int r, g, b;
  int luma() const { return (r * 3 + g * 6 + b) / 10; }
};

class ScreenWindow : public eng::EngineTest {
 protected:
  ScreenWindow() { eng::Prefs::setCurrent(&store_); }
  ~ScreenWindow() override {
    if (renderer_) renderer_->setWindow(nullptr);
    window_.reset();
    eng::Prefs::setCurrent(nullptr);
  }

  void openWindow(int width = 1280, int height = 720) {
    eng::Window::Options o;
    o.width = width;
    o.height = height;
    o.samples = 0;
    o.vsync = false;
    window_ = std::make_unique<eng::Window>(engine(), o);
    ASSERT_TRUE(window_->ok()) << window_->error() << " (window tests run under xvfb-run)";
    renderer_ = &engine().subsystem<eng::Renderer>();
    renderer_->setWindow(window_.get());
    eng::Ui::of(engine()).attachRenderer(*renderer_);
  }

  void drawnFrame() {
    SDL_Event e;
    while (eng::sdl().PollEvent(&e)) window_->handleEvent(e);
    frames(1);
    ASSERT_TRUE(renderer_->readFrame(pixels_, width_, height_));
  }

  void save(const std::string& name) {
    std::filesystem::create_directories("artifacts");
    std::string error;
    EXPECT_TRUE(renderer_->saveScreenshot("artifacts/" + name, error)) << error;
  }

  Pixel at(glm::vec2 p) const {
    const int x = std::clamp(static_cast<int>(p.x), 0, width_ - 1);
    const int y = std::clamp(static_cast<int>(p.y), 0, height_ - 1);
    const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }

  // A point of a UI element's screen rectangle, by its share of the width and height.
  glm::vec2 uiPoint(const std::string& path, glm::vec2 share) const {
    eng::Object* o = engine_->findPath(path);
    auto r = o ? eng::Ui::of(*engine_).rectOf(*o) : std::nullopt;
    if (!r) return glm::vec2(-1.0f);
    return r->screenPoint(r->min + (r->max - r->min) * share);
  }

  // How many pixels inside [lo, hi] change when `hide` runs (and `show`
  // puts it back): what the hidden thing drew there.
  template <class Hide, class Show>
  int pixelsDrawnBy(glm::vec2 lo, glm::vec2 hi, Hide&& hide, Show&& show) {
    const std::vector<uint8_t> with = pixels_;
    hide();
    drawnFrame();
    show();
    int changed = 0;
    lo = glm::max(lo, glm::vec2(0.0f));
    hi = glm::min(hi, glm::vec2(width_ - 1, height_ - 1));
    for (int y = static_cast<int>(lo.y); y <= static_cast<int>(hi.y); ++y)
      for (int x = static_cast<int>(lo.x); x <= static_cast<int>(hi.x); ++x) {
        const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
        const int d = std::abs(with[i] - pixels_[i]) + std::abs(with[i + 1] - pixels_[i + 1]) +
                      std::abs(with[i + 2] - pixels_[i + 2]);
        if (d > 30) ++changed;
      }
    pixels_ = with;
    return changed;
  }

  // Where on screen something draws: the pixels that change when it is
  // hidden, and their bounding box.
  struct Ink {
    int count = 0;
    glm::ivec2 min{1 << 30}, max{-1};
  };
  Ink inkOf(eng::Object& o) {
    const std::vector<uint8_t> with = pixels_;
    o.setActive(false);
    drawnFrame();
    o.setActive(true);
    Ink ink;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
        const int d = std::abs(with[i] - pixels_[i]) + std::abs(with[i + 1] - pixels_[i + 1]) +
                      std::abs(with[i + 2] - pixels_[i + 2]);
        if (d <= 30) continue;
        ++ink.count;
        ink.min = glm::min(ink.min, glm::ivec2(x, y));
        ink.max = glm::max(ink.max, glm::ivec2(x, y));
      }
    pixels_ = with;
    return ink;
  }

  // The pixels a UI element (and its children) draws.
  int pixelsOfElement(const std::string& path) {
    eng::Object* o = engine_->findPath(path);
    if (!o) return 0;
    const glm::vec2 a = uiPoint(path, {0.0f, 0.0f}), b = uiPoint(path, {1.0f, 1.0f});
    return pixelsDrawnBy(glm::min(a, b), glm::max(a, b), [o] { o->setActive(false); }, [o] { o->setActive(true); });
  }

  eng::Prefs store_;
  std::unique_ptr<eng::Window> window_;
  eng::Renderer* renderer_ = nullptr;
  std::vector<uint8_t> pixels_;
  int width_ = 0, height_ = 0;
};

}  // namespace screentest
