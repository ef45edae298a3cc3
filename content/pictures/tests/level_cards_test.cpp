// The level select's card pictures: painted ahead a row at a time when the
// menus ask, and each locked picture its level's own, drained and darkened
// under a padlock.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "content/pictures/level_cards.h"

namespace {

using eng::content::Theme;

using cards::kPictureHeight;
using cards::kPictureWidth;

struct Rgb {
  float r, g, b;
};

Rgb at(const eng::SpritePtr& s, int x, int y) {
  const uint8_t* p = &s->texture->pixels()[(static_cast<size_t>(y) * kPictureWidth + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}

// First in this file and the first to paint cards in its binary: nothing is
// painted before it.
using eng::content::rgb;
using eng::content::Roadside;

// Themes of each kind of roadside, day and night, for the pictures painted here.
const Theme& theme(int level) {
  static const Theme themes[] = {
      {.skyTop = rgb(0x3f7fd6), .skyHorizon = rgb(0xcfe3f2), .ground = rgb(0x5f8f3e), .verge = rgb(0x6a9a45),
       .mountains = rgb(0x7592ab), .roadside = Roadside::Countryside},
      {.skyTop = rgb(0x4a86c8), .skyHorizon = rgb(0xd6e6ee), .ground = rgb(0x3f6b2e), .verge = rgb(0x4d7a35),
       .mountains = rgb(0x5d7a8c), .snowCaps = true, .roadside = Roadside::Forest},
      {.skyTop = rgb(0x2f6fc0), .skyHorizon = rgb(0xf0d9a8), .ground = rgb(0xc9a46a), .verge = rgb(0xd2b07a),
       .mountains = rgb(0xa86f4a), .roadside = Roadside::Desert},
      {.skyTop = rgb(0x0b1030), .skyHorizon = rgb(0x3a2a55), .ground = rgb(0x202428), .verge = rgb(0x2a2e33),
       .mountains = rgb(0x1a1d2a), .night = true, .roadside = Roadside::City},
      {.skyTop = rgb(0x3f8fe0), .skyHorizon = rgb(0xdcefff), .ground = rgb(0xd8c89a), .verge = rgb(0xe0d2a8),
       .mountains = rgb(0x6f8fa8), .roadside = Roadside::Coast},
  };
  return themes[(level - 1) % 5];
}

TEST(LevelCards, PaintedAheadAtLeastARowACallUntilAllAreMade) {
  const auto past = std::chrono::steady_clock::now();  // no time left at any call
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE(level);
    int calls = 1;
    while (!cards::paintAhead(level, theme(level), past)) {
      ASSERT_LT(calls, kPictureHeight) << "a call with no time left still paints a row";
      ++calls;
    }
    EXPECT_EQ(calls, kPictureHeight) << "one row a call (the locked picture's with it)";
    EXPECT_TRUE(cards::paintAhead(level, theme(level), past)) << "nothing left";
    ASSERT_TRUE(cards::levelPicture(level, theme(level)) && cards::lockedPicture(level, theme(level)));
    EXPECT_EQ(cards::levelPicture(level, theme(level))->texture->width(), kPictureWidth);
    EXPECT_EQ(cards::lockedPicture(level, theme(level))->texture->height(), kPictureHeight);
  }
  // Asked whole, a level not painted ahead is painted at once.
  EXPECT_TRUE(cards::levelPicture(11, theme(3)));
  EXPECT_TRUE(cards::paintAhead(11, theme(3), past));
}

// Away from the padlock a locked pixel is its level's pixel made grey, at a
// third of the light, a little blue.
TEST(LevelCards, ALockedPictureIsItsLevelDrainedUnderAPadlock) {
  for (int level : {1, 4, 7, 10}) {
    SCOPED_TRACE(level);
    const eng::SpritePtr& open = cards::levelPicture(level, theme(level));
    const eng::SpritePtr& locked = cards::lockedPicture(level, theme(level));
    for (int y = 4; y < kPictureHeight; y += 37)
      for (int x = 3; x < kPictureWidth; x += 41) {
        if (std::abs(x - kPictureWidth / 2) < 60 && std::abs(y - kPictureHeight / 2) < 60) continue;  // the lock
        const Rgb c = at(open, x, y), l = at(locked, x, y);
        const float grey = (0.3f * c.r + 0.59f * c.g + 0.11f * c.b) * 0.32f;
        EXPECT_NEAR(l.r, grey + 0.02f, 2.0f / 255.0f) << x << "," << y;
        EXPECT_NEAR(l.g, grey + 0.03f, 2.0f / 255.0f) << x << "," << y;
        EXPECT_NEAR(l.b, grey + 0.06f, 2.0f / 255.0f) << x << "," << y;
      }
    // The padlock's body is near white, its keyhole dark.
    const Rgb body = at(locked, kPictureWidth / 2 + 20, kPictureHeight / 2 + 30);
    EXPECT_GT(body.r, 0.9f);
    const Rgb hole = at(locked, kPictureWidth / 2, kPictureHeight / 2 + 12);
    EXPECT_LT(hole.r, 0.15f);
  }
}

// Each level has a picture of its own: the same theme is painted with other
// details for another level number.
TEST(LevelCards, EveryLevelHasItsOwnPicture) {
  for (int a = 1; a <= 10; ++a)
    for (int b = a + 1; b <= 10; ++b)
      EXPECT_NE(cards::levelPicture(a, theme(a))->texture->pixels(), cards::levelPicture(b, theme(b))->texture->pixels())
          << a << " " << b;
}

// Released, the pictures go (a card still shown keeps its own) and are
// painted again when asked, the same to the byte, row by row as before.
TEST(LevelCards, ReleasedPicturesGoAndArePaintedAgainTheSame) {
  std::vector<uint8_t> before[2];
  std::weak_ptr<const eng::Sprite> gone[2];
  for (int level : {2, 4}) {
    const int i = level / 4;
    gone[i] = cards::levelPicture(level, theme(level));
    before[i] = cards::levelPicture(level, theme(level))->texture->pixels();
  }
  const eng::SpritePtr shown = cards::lockedPicture(4, theme(4));
  const std::vector<uint8_t> shownPixels = shown->texture->pixels();
  cards::releasePictures();
  EXPECT_TRUE(gone[0].expired() && gone[1].expired()) << "nothing else holds a released picture";
  EXPECT_EQ(shown->texture->pixels(), shownPixels) << "a picture still held is left as it was";

  const auto past = std::chrono::steady_clock::now();
  int calls = 1;
  while (!cards::paintAhead(4, theme(4), past)) ++calls;
  EXPECT_EQ(calls, kPictureHeight) << "painted again from its first row";
  for (int level : {2, 4}) {
    SCOPED_TRACE(level);
    const eng::SpritePtr& again = cards::levelPicture(level, theme(level));
    EXPECT_NE(again, gone[level / 4].lock());
    EXPECT_EQ(again->texture->pixels(), before[level / 4]);
  }
  EXPECT_NE(cards::lockedPicture(4, theme(4)), shown);
  EXPECT_EQ(cards::lockedPicture(4, theme(4))->texture->pixels(), shownPixels);
}

}  // namespace
