// Window test (run under Xvfb): the advert card drawn by the real renderer
// over a game screen, checked by the frame's pixels.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_service.h"
#include "platform/core/testing.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_build.h"

namespace eng {
namespace {

constexpr int kWidth = 640, kHeight = 360;  // canvas scale 1/3

struct Box {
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

class AdOverlayWindowTest : public EngineTest {
 protected:
  void SetUp() override {
    Window::Options o;
    o.width = kWidth;
    o.height = kHeight;
    o.samples = 0;
    o.vsync = false;
    window_ = std::make_unique<Window>(engine(), o);
    ASSERT_TRUE(window_->ok()) << window_->error() << " (window tests run under xvfb-run)";
    renderer_ = &engine().subsystem<Renderer>();
    renderer_->setWindow(window_.get());
    Ui::of(engine()).attachRenderer(*renderer_);
    installAdOverlay(engine());
    // The game: a screen of bright green, so that any of it left undimmed shows.
    Object& game = ui::canvas(engine(), "Game");
    ui::panel(game, "Field").add<Image>().color = {0.0f, 1.0f, 0.0f, 1.0f};
  }
  void TearDown() override {
    if (renderer_) renderer_->setWindow(nullptr);
    window_.reset();
  }
  void frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) window_->handleEvent(e);
    frames(1);
  }
  Box find(const std::function<bool(int r, int g, int b)>& want) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer_->readFrame(px, w, h));
    Box box;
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

bool brightGreen(int r, int g, int b) { return g > 200 && r < 80 && b < 80; }
bool dimGreen(int r, int g, int b) { return g > 20 && g < 100 && r < 30 && b < 30; }
bool orange(int r, int g, int b) { return r > 200 && g > 110 && g < 175 && b < 60; }  // the card's rim
bool white(int r, int g, int b) { return r > 220 && g > 220 && b > 220; }

TEST_F(AdOverlayWindowTest, CardCoversTheScreenAndDimsTheGameAroundIt) {
  frame();
  EXPECT_EQ(find(brightGreen).count, kWidth * kHeight) << "the game alone fills the screen";

  AdService::instance().showInterstitial();
  frame();  // the card comes up at the end of this frame
  frame();
  EXPECT_EQ(find(brightGreen).count, 0) << "no part of the game is left undimmed";
  const Box dim = find(dimGreen);
  EXPECT_GT(dim.count, kWidth * kHeight / 3) << "the game shows through the backdrop around the card";
  EXPECT_EQ(dim.left, 0);
  EXPECT_EQ(dim.top, 0);
  EXPECT_EQ(dim.right, kWidth - 1);
  EXPECT_EQ(dim.bottom, kHeight - 1);
  // The card: 1240x860 reference pixels at the centre, 413x287 on this screen.
  const Box rim = find(orange);
  EXPECT_NEAR(rim.left, 113, 2);
  EXPECT_NEAR(rim.right, 526, 2);
  EXPECT_NEAR(rim.top, 37, 2);
  EXPECT_NEAR(rim.bottom, 323, 2);
  const Box text = find(white);
  EXPECT_GT(text.count, 300) << "the title and the body";
  EXPECT_GT(text.left, rim.left);
  EXPECT_LT(text.right, rim.right);

  frames(125);  // past the 2 s lock
  ASSERT_TRUE(AdService::instance().requestClose());
  frame();
  EXPECT_EQ(find(brightGreen).count, kWidth * kHeight) << "closed, the card leaves nothing behind";
}

}  // namespace
}  // namespace eng
