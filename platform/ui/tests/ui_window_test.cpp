// Window tests (run under Xvfb): the UI drawn by the real renderer, checked
// by the frame's pixels.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/core/testing.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/font.h"
#include "platform/ui/ui.h"
#include "platform/ui/tests/ui_window_fixture.h"
#include "platform/ui/ui_build.h"

namespace eng {
namespace {

using Box = PixelBox;

class UiWindowTest : public UiWindowFixture {
 protected:
  void SetUp() override {
    UiWindowFixture::SetUp();
    canvas_ = &ui::canvas(engine());
    ui::panel(*canvas_, "Background").add<Image>().color = {0.0f, 0.0f, 0.0f, 1.0f};
  }
  Object* canvas_ = nullptr;
};

bool bright(int r, int g, int b) { return r > 128 && g > 128 && b > 128; }

TEST_F(UiWindowTest, LabelPutsTextPixelsInsideItsRect) {
  // 1200x400 reference pixels at the centre: (140, 80)-(500, 280) on a 640x360 screen.
  Text& t = ui::text(*canvas_, "Title", ui::Center, {0, 0}, {1200, 400}, "Drag Race 88", 120.0f);
  t.color = glm::vec4(1.0f);
  frame();
  Box ink = find(bright);
  EXPECT_GT(ink.count, 400);  // a real line of glyphs, not a speck
  EXPECT_GE(ink.left, 140);
  EXPECT_LE(ink.right, 500);
  EXPECT_GE(ink.top, 80);
  EXPECT_LE(ink.bottom, 280);
  // Centred: as much room on either side.
  EXPECT_NEAR(ink.left - 140, 500 - ink.right, 6);
}

TEST_F(UiWindowTest, ResizingKeepsTheLayoutProportional) {
  ui::image(*canvas_, "Marker", ui::TopRight, {-60, -60}, {300, 150}, {1.0f, 0.0f, 0.0f, 1.0f});
  auto red = [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; };
  frame();
  Box small = find(red);
  window_->resize(960, 540);
  for (int i = 0; i < 3 && engine().app.screenWidth != 960; ++i) frame();
  ASSERT_EQ(engine().app.screenWidth, 960) << "the window manager did not resize the window";
  frame();
  Box large = find(red);
  // 640 wide: scale 1/3; 960 wide: scale 1/2.
  EXPECT_NEAR(small.left, 640 - 20 - 100, 1);
  EXPECT_NEAR(small.top, 20, 1);
  EXPECT_NEAR(large.left, 960 - 30 - 150, 1);
  EXPECT_NEAR(large.top, 30, 1);
  EXPECT_NEAR(large.right - large.left + 1, (small.right - small.left + 1) * 1.5, 1.5);
  EXPECT_NEAR(large.bottom - large.top + 1, (small.bottom - small.top + 1) * 1.5, 1.5);
}

TEST_F(UiWindowTest, ButtonPlateAndGuiLabelShow) {
  ui::button(*canvas_, "Go", ui::Center, {0, 0}, {600, 200}, "GO");
  struct Fps : Behaviour {
    ENG_BEHAVIOUR(Fps)
    void gui() override { gui::label({540.0f, 10.0f, 100.0f, 20.0f}, "FPS: 60"); }
  };
  engine().createObject("fps").add<Fps>();
  frame();
  auto orange = [](int r, int g, int b) { return r > 200 && g > 90 && g < 180 && b < 60; };
  Box plate = find(orange);
  EXPECT_NEAR(plate.left, 220, 2);   // 600x200 reference: 200x67 pixels at the centre
  EXPECT_NEAR(plate.right, 419, 2);
  Box label = find([&](int r, int g, int b) { return bright(r, g, b); });
  EXPECT_GE(label.count, 20);  // the white GO and the FPS label
  Box fps = Box{};
  {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer_->readFrame(px, w, h));
    for (int y = 0; y < 40; ++y)
      for (int x = 500; x < w; ++x) {
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        if (bright(p[0], p[1], p[2])) fps.add(x, y);
      }
  }
  EXPECT_GT(fps.count, 15);
  EXPECT_GE(fps.left, 540);
  EXPECT_GE(fps.top, 10);
}

// A label of many letters outside ASCII fills its atlas while it is being
// drawn, so the atlas is baked again, larger, halfway through the label. The
// letters drawn after that read the new picture at its new size: the frame
// looks exactly like the next one, drawn from the grown atlas.
TEST_F(UiWindowTest, TextThatGrowsItsAtlasMidwayDrawsAsItDoesAfterwards) {
  std::string letters;
  int n = 0;
  // Latin-1 letters, Latin Extended-A and B, Greek, Cyrillic.
  for (auto [from, to] : {std::pair{0xC0u, 0x24Fu}, std::pair{0x391u, 0x3C9u}, std::pair{0x400u, 0x45Fu}})
    for (uint32_t c = from; c <= to; ++c, ++n) {
      appendUtf8(letters, c);
      if (n % 24 == 23) letters += ' ';
    }
  // 33 reference units: 11 pixels a em on this screen, a size no other test draws.
  Text& t = ui::text(*canvas_, "Letters", ui::TopLeft, {0, 0}, {1920, 1080}, letters, 33.0f);
  t.color = glm::vec4(1.0f);
  GlyphAtlas* atlas = Font::regular().atlas(11.0f);
  ASSERT_NE(atlas, nullptr);
  const int before = atlas->texture->width() * atlas->texture->height();
  frame();
  ASSERT_GT(atlas->texture->width() * atlas->texture->height(), before) << "the label did not fill its atlas";
  std::vector<uint8_t> first, second;
  int w = 0, h = 0;
  ASSERT_TRUE(renderer_->readFrame(first, w, h));
  frame();
  ASSERT_TRUE(renderer_->readFrame(second, w, h));
  EXPECT_GT(find([](int r, int g, int b) { return bright(r, g, b); }).count, 2000);
  EXPECT_TRUE(first == second) << "letters drawn after the atlas grew differ from the same letters a frame later";
}

// A round control in the screen's corner with a wide hint (keys and a pad
// button): the whole badge stays on the screen.
TEST_F(UiWindowTest, AHintBadgeStaysOnTheScreenAtItsEdge) {
  Button& b = ui::button(*canvas_, "Shift", ui::BottomRight, {-20, 20}, {300, 300}, "");
  b.cornerRadius = 150.0f;
  b.key = Key::Space;
  b.altKeys = {Key::Up};
  b.padButton = PadButton::A;
  frame();
  // The hint's white letters are the only bright pixels: no label, black behind.
  const Box hint = find([](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
  ASSERT_GT(hint.count, 40) << "the hint shows";
  EXPECT_LT(hint.right, kWidth - 4) << "its last letters are on the screen";
  EXPECT_GT(hint.left, kWidth / 2) << "and it still sits by its control";
}

}  // namespace
}  // namespace eng
