#include "content/icon/game_icon.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

// The shapes on a 512-unit square, as in web/page/icon.svg.
constexpr float kSide = 512.0f;
constexpr float kCorner = 96.0f;
constexpr float kDialX = 256.0f, kDialY = 360.0f, kDialRadius = 176.0f;
constexpr float kArcWidth = 36.0f;
constexpr float kRedZone = 0.9891f;  // radians up from the arc's right-hand end: the red zone, to (352, 214)
constexpr float kNeedleX = 372.0f, kNeedleY = 250.0f, kNeedleWidth = 20.0f;
constexpr float kHubRadius = 28.0f;

struct Colour {
  float r, g, b;
};
constexpr Colour kBack{0x0d, 0x11, 0x17};
constexpr Colour kArc{0x2b, 0x32, 0x3b};
constexpr Colour kRed{0xff, 0x3b, 0x30};
constexpr Colour kWhite{0xf0, 0xf3, 0xf6};

// Inside the rounded square.
bool inSquare(float x, float y) {
  float dx = std::max({kCorner - x, x - (kSide - kCorner), 0.0f});
  float dy = std::max({kCorner - y, y - (kSide - kCorner), 0.0f});
  return dx * dx + dy * dy <= kCorner * kCorner;
}

// On the stroke of the arc of the dial's circle from angle a0 to a1 (radians,
// y up, 0 at the right), with round ends.
bool onArc(float x, float y, float a0, float a1) {
  float dx = x - kDialX, dy = kDialY - y;
  float a = std::atan2(dy, dx);
  float half = kArcWidth / 2;
  if (a >= a0 && a <= a1) return std::fabs(std::hypot(dx, dy) - kDialRadius) <= half;
  for (float end : {a0, a1}) {
    float ex = kDialRadius * std::cos(end), ey = kDialRadius * std::sin(end);
    if (std::hypot(dx - ex, dy - ey) <= half) return true;
  }
  return false;
}

// On the needle: a segment with round ends.
bool onNeedle(float x, float y) {
  float vx = kNeedleX - kDialX, vy = kNeedleY - kDialY;
  float t = std::clamp(((x - kDialX) * vx + (y - kDialY) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  return std::hypot(x - (kDialX + t * vx), y - (kDialY + t * vy)) <= kNeedleWidth / 2;
}

}  // namespace

std::vector<uint8_t> paintGameIcon(int size) {
  std::vector<uint8_t> out(static_cast<size_t>(std::max(size, 0)) * std::max(size, 0) * 4, 0);
  constexpr int kSamples = 4;  // a side: 16 samples a pixel for smooth edges
  const float kPi = std::acos(-1.0f);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      float r = 0, g = 0, b = 0, cover = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          float x = (px + (sx + 0.5f) / kSamples) * kSide / size;
          float y = (py + (sy + 0.5f) / kSamples) * kSide / size;
          if (!inSquare(x, y)) continue;
          Colour c = kBack;
          if (onArc(x, y, 0.0f, kPi)) c = kArc;
          if (onArc(x, y, 0.0f, kRedZone)) c = kRed;
          if (onNeedle(x, y) || std::hypot(x - kDialX, y - kDialY) <= kHubRadius) c = kWhite;
          r += c.r, g += c.g, b += c.b, cover += 1;
        }
      }
      uint8_t* p = &out[(static_cast<size_t>(py) * size + px) * 4];
      if (cover > 0) {
        p[0] = static_cast<uint8_t>(std::lround(r / cover));
        p[1] = static_cast<uint8_t>(std::lround(g / cover));
        p[2] = static_cast<uint8_t>(std::lround(b / cover));
      }
      p[3] = static_cast<uint8_t>(std::lround(255.0f * cover / (kSamples * kSamples)));
    }
  }
  return out;
}

}  // namespace content
