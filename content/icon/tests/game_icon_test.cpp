// The game's icon at the sizes the desktop asks for: the shapes of the
// page's icon.svg where that drawing puts them, and transparent corners.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "content/icon/game_icon.h"

namespace {

struct Rgba {
  int r, g, b, a;
};

// The pixel under a point of the 512-unit drawing.
Rgba at(const std::vector<uint8_t>& px, int size, float x, float y) {
  int ix = static_cast<int>(x * size / 512.0f), iy = static_cast<int>(y * size / 512.0f);
  const uint8_t* p = &px[(static_cast<size_t>(iy) * size + ix) * 4];
  return {p[0], p[1], p[2], p[3]};
}

bool near(Rgba got, Rgba want) {
  auto close = [](int a, int b) { return a - b <= 6 && b - a <= 6; };
  return close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b) && close(got.a, want.a);
}

TEST(GameIcon, EachShapeWhereTheDrawingPutsIt) {
  const Rgba back{0x0d, 0x11, 0x17, 255}, arc{0x2b, 0x32, 0x3b, 255}, red{0xff, 0x3b, 0x30, 255},
      white{0xf0, 0xf3, 0xf6, 255}, clear{0, 0, 0, 0};
  struct Point {
    const char* what;
    float x, y;
    Rgba colour;
  } points[] = {
      {"the top-left corner, outside the rounded square", 4, 4, clear},
      {"the bottom-right corner", 508, 508, clear},
      {"the square's middle, above the dial", 256, 100, back},
      {"the square's edge, halfway down", 10, 256, back},
      {"the dial's arc at its left end", 82, 345, arc},
      {"the dial's arc at the top", 256, 184, arc},
      {"the red zone, low on the right", 416, 350, red},
      {"the red zone, halfway up it", 404, 266, red},
      {"inside the dial, under the needle", 200, 300, back},
      {"the hub", 256, 360, white},
      {"the needle, halfway out", 314, 305, white},
      {"below the dial", 256, 440, back},
  };
  for (int size : {64, 128, 256}) {
    const std::vector<uint8_t> px = content::paintGameIcon(size);
    ASSERT_EQ(px.size(), static_cast<size_t>(size) * size * 4);
    for (const Point& p : points) {
      Rgba got = at(px, size, p.x, p.y);
      EXPECT_TRUE(near(got, p.colour)) << size << " px, " << p.what << ": got " << got.r << "," << got.g << ","
                                       << got.b << "," << got.a;
    }
  }
}

TEST(GameIcon, EdgesAreSmoothedAndNoSizeFails) {
  // A pixel across the arc's rim mixes the two colours instead of stepping.
  const std::vector<uint8_t> px = content::paintGameIcon(512);
  int mixed = 0;
  for (int x = 0; x < 512; ++x) {
    const uint8_t* p = &px[(static_cast<size_t>(167) * 512 + x) * 4];
    if (p[0] > 0x0d + 4 && p[0] < 0x2b - 4) ++mixed;
  }
  EXPECT_GT(mixed, 0);
  for (int size : {0, 1, 16}) {
    EXPECT_EQ(content::paintGameIcon(size).size(), static_cast<size_t>(size) * size * 4) << size;
  }
}

}  // namespace
