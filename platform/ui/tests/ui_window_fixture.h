#pragma once
// A real window (under Xvfb) with the renderer and the UI attached, for tests
// that check the UI by its pixels: frame() runs a frame with the window's
// events, find() returns the bounding box of the pixels that pass a test.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_library.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/testing.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/ui.h"

namespace eng {

struct PixelBox {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int count = 0;
  void add(int x, int y) {
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
    ++count;
  }
};

class UiWindowFixture : public EngineTest {
 protected:
  static constexpr int kWidth = 640, kHeight = 360;  // canvas scale 1/3

  void SetUp() override {
    Window::Options o;
    o.width = kWidth;
    o.height = kHeight;
    o.samples = 0;  // exact pixel edges
    o.vsync = false;
    window_ = std::make_unique<Window>(engine(), o);
    ASSERT_TRUE(window_->ok()) << window_->error() << " (window tests run under xvfb-run)";
    renderer_ = &engine().subsystem<Renderer>();
    renderer_->setWindow(window_.get());
    Ui::of(engine()).attachRenderer(*renderer_);
  }
  void TearDown() override {
    if (renderer_) renderer_->setWindow(nullptr);
    window_.reset();
  }
  void frame() {
    SDL_Event e;
    while (sdl().PollEvent(&e)) window_->handleEvent(e);
    frames(1);
  }
  PixelBox find(const std::function<bool(int r, int g, int b)>& want) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer_->readFrame(px, w, h));
    EXPECT_EQ(w, engine().app.screenWidth) << "the frame read back is not the window's size";
    PixelBox box;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        if (want(p[0], p[1], p[2])) box.add(x, y);
      }
    return box;
  }

  std::unique_ptr<Window> window_;
  Renderer* renderer_ = nullptr;
};

}  // namespace eng
