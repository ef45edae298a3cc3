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
#include "platform/ui/tests/ui_window_fixture.h"
#include "platform/ui/ui_build.h"

namespace eng {
namespace {

using Box = PixelBox;

class AdOverlayWindowTest : public UiWindowFixture {
 protected:
  void SetUp() override {
    UiWindowFixture::SetUp();
    installAdOverlay(engine());
    // The game: a screen of bright green, so that any of it left undimmed shows.
    Object& game = ui::canvas(engine(), "Game");
    ui::panel(game, "Field").add<Image>().color = {0.0f, 1.0f, 0.0f, 1.0f};
  }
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
