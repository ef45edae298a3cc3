#pragma once
// A single-player race scene in a real window (under Xvfb) for the effect tests: the race
// runs headless up to the moment that is looked at, then a window opens and
// frames are drawn and read back by their pixels.
#include "platform/sdl/sdl_library.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/testing.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/ui.h"
#include "scenes/level_scene.h"

namespace racewin {

struct Pixel {
  int r, g, b;
  int luma() const { return (r * 3 + g * 6 + b) / 10; }
};

class RaceWindow : public eng::EngineTest {
 protected:
  RaceWindow() {
    eng::Prefs::setCurrent(&store_);
    registerLevels(engine());
  }
  ~RaceWindow() override {
    if (renderer_) renderer_->setWindow(nullptr);
    window_.reset();
    eng::Prefs::setCurrent(nullptr);
  }

  // The window opens only for the frames that are looked at: the race up to
  // then runs headless, which is many times faster under a software GL.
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

  Pixel at(glm::vec2 p) const {
    const int x = std::clamp(static_cast<int>(p.x), 0, width_ - 1);
    const int y = std::clamp(static_cast<int>(p.y), 0, height_ - 1);
    const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }

  // The screen box of a car as the main camera sees it.
  bool screenBox(eng::Object& car, glm::vec2& lo, glm::vec2& hi) const {
    eng::Camera* cam = renderer_->mainCamera();
    if (!cam) return false;
    lo = glm::vec2(1e9f);
    hi = glm::vec2(-1e9f);
    for (float x : {-0.9f, 0.9f})
      for (float y : {0.2f, 1.2f})
        for (float z : {-2.2f, 2.2f}) {
          glm::vec2 p;
          if (!cam->worldToScreen(car.transform.transformPoint({x, y, z}), glm::vec2(width_, height_), p)) return false;
          lo = glm::min(lo, p);
          hi = glm::max(hi, p);
        }
    lo = glm::max(lo, glm::vec2(0.0f));
    hi = glm::min(hi, glm::vec2(width_ - 1, height_ - 1));
    return hi.x > lo.x && hi.y > lo.y;
  }

  // Pixels in the car's box that change when the car is not drawn.
  int pixelsOf(eng::Object& car) {
    glm::vec2 lo, hi;
    if (!screenBox(car, lo, hi)) return 0;
    std::vector<eng::MeshRenderer*> parts = car.getAllInChildren<eng::MeshRenderer>();
    return changedWithout(lo, hi, [&](bool shown) {
      for (auto* r : parts) r->setEnabled(shown);
    });
  }

  // Pixels of a UI element's box that change when the element is hidden.
  int uiPixels(const std::string& path) {
    eng::Object* o = engine_->findPath(path);
    auto r = o ? eng::Ui::of(*engine_).rectOf(*o) : std::nullopt;
    if (!r) return 0;
    glm::vec2 c[4];
    r->corners(c);
    glm::vec2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    glm::vec2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    lo = glm::max(lo, glm::vec2(0.0f));
    hi = glm::min(hi, glm::vec2(width_ - 1, height_ - 1));
    return changedWithout(lo, hi, [o](bool shown) { o->setActive(shown); });
  }

  // Pixels of the box [lo, hi] that change in a frame drawn with something
  // hidden (show(false)); the frame read before is kept as the current one.
  template <class Show>
  int changedWithout(glm::vec2 lo, glm::vec2 hi, Show show) {
    const std::vector<uint8_t> with = pixels_;
    show(false);
    drawnFrame();
    show(true);
    int changed = 0;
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

  glm::vec2 uiPoint(const std::string& path, glm::vec2 share) const {
    eng::Object* o = engine_->findPath(path);
    auto r = o ? eng::Ui::of(*engine_).rectOf(*o) : std::nullopt;
    if (!r) return glm::vec2(-1.0f);
    return r->screenPoint(r->min + (r->max - r->min) * share);
  }

  eng::Prefs store_;
  std::unique_ptr<eng::Window> window_;
  eng::Renderer* renderer_ = nullptr;
  std::vector<uint8_t> pixels_;
  int width_ = 0, height_ = 0;
};

}  // namespace racewin
