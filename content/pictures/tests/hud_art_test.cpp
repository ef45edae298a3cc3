// The rev dial's picture, read back pixel by pixel: the marks a player reads
// the needle against are where the dial's angles put them.
#include <gtest/gtest.h>

#include <cmath>

#include "content/pictures/hud_art.h"

namespace {

constexpr float kPi = 3.14159265f;

struct Rgba {
  int r, g, b, a;
};

// The pixel at radius r (pixels from the centre) and screen angle deg
// (counter-clockwise from the right) of the 512 x 512 dial.
Rgba at(float r, float deg, const hud::DialScale& scale = hud::kSinglePlayerDial) {
  const eng::Texture& t = *hud::dialFace(scale)->texture;
  const float a = deg * kPi / 180.0f;
  const int px = static_cast<int>(std::floor(256.0f + r * std::cos(a)));
  const int py = static_cast<int>(std::floor(256.0f - r * std::sin(a)));
  const uint8_t* p = &t.pixels()[(static_cast<size_t>(py) * t.width() + px) * 4];
  return {p[0], p[1], p[2], p[3]};
}

bool green(Rgba c) { return c.a > 200 && c.g > 200 && c.r < 100; }
bool red(Rgba c) { return c.a > 200 && c.r > 200 && c.g < 100; }
bool white(Rgba c) { return c.a > 200 && c.r > 200 && c.g > 200 && c.b > 200; }
bool face(Rgba c) { return c.a > 200 && c.r < 40 && c.g < 40 && c.b < 40; }

TEST(DialFace, MarksSitAtTheirEngineSpeeds) {
  const eng::Texture& t = *hud::dialFace()->texture;
  ASSERT_EQ(t.width(), 512);
  ASSERT_EQ(t.height(), 512);
  // The shift window, green, across its band, and nowhere outside its speeds.
  const float mid = hud::dialAngle(0.5f * (hud::kWindowLowRpm + hud::kWindowHighRpm));
  EXPECT_TRUE(green(at(200.0f, mid)));
  EXPECT_TRUE(green(at(232.0f, mid)));
  EXPECT_FALSE(green(at(200.0f, hud::dialAngle(hud::kWindowLowRpm - 150.0f))));
  EXPECT_FALSE(green(at(200.0f, hud::dialAngle(hud::kWindowHighRpm + 100.0f))));
  // The red zone from the redline to the top of the dial.
  EXPECT_TRUE(red(at(208.0f, hud::dialAngle(7250.0f))));
  EXPECT_FALSE(red(at(208.0f, hud::dialAngle(hud::kRedlineRpm - 150.0f))));
  // Long ticks every 1000 rpm reach further in than the short ones between.
  for (float rpm = 0.0f; rpm <= hud::kDialMaxRpm; rpm += 1000.0f) {
    SCOPED_TRACE(rpm);
    EXPECT_TRUE(white(at(180.0f, hud::dialAngle(rpm))));
    EXPECT_TRUE(face(at(180.0f, hud::dialAngle(rpm + 250.0f))));  // between two ticks
  }
  for (float rpm = 500.0f; rpm < hud::kDialMaxRpm; rpm += 1000.0f) {
    SCOPED_TRACE(rpm);
    EXPECT_TRUE(white(at(200.0f, hud::dialAngle(rpm))));
    EXPECT_TRUE(face(at(184.0f, hud::dialAngle(rpm))));
  }
}

TEST(DialFace, RimHubAndTransparentCorners) {
  EXPECT_TRUE(face(at(120.0f, 300.0f)));  // the face below the sweep
  EXPECT_TRUE(white(at(248.0f, 300.0f))); // the rim all round
  EXPECT_TRUE(white(at(248.0f, 100.0f)));
  const Rgba hub = at(17.0f, 0.0f), middle = at(3.0f, 0.0f);
  EXPECT_GT(hub.r, 180);
  EXPECT_LT(middle.r, 50);
  EXPECT_GT(middle.a, 200);
  EXPECT_EQ(at(256.0f, 45.0f).a, 0);  // past the rim
  EXPECT_EQ(at(350.0f, 45.0f).a, 0);  // the corner
}

// The two-player dial: its needle turns 2.12 times slower, so its window
// sits where that scale puts the needle's 295 to 303 degrees.
TEST(DialFace, TheTwoPlayerDialMarksItsOwnWindow) {
  const hud::DialScale& two = hud::kTwoPlayerDial;
  ASSERT_NE(hud::dialFace(two), hud::dialFace());
  EXPECT_NEAR(two.windowLowRpm, (360.0f - 303.0f) * 50.0f * 2.12f, 0.01f);
  EXPECT_NEAR(two.windowHighRpm, (360.0f - 295.0f) * 50.0f * 2.12f, 0.01f);
  const float mid = two.angle(0.5f * (two.windowLowRpm + two.windowHighRpm));
  EXPECT_TRUE(green(at(215.0f, mid, two)));
  EXPECT_FALSE(green(at(215.0f, two.angle(two.windowLowRpm - 300.0f), two)));
  EXPECT_FALSE(green(at(215.0f, two.angle(two.windowHighRpm + 200.0f), two)));
  EXPECT_TRUE(red(at(208.0f, two.angle(7600.0f), two)));
  for (float rpm = 0.0f; rpm <= hud::kDialMaxRpm; rpm += 1000.0f) {
    SCOPED_TRACE(rpm);
    EXPECT_TRUE(white(at(180.0f, two.angle(rpm), two)));  // long ticks every 1000 rpm
  }
}

}  // namespace
