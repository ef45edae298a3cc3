#include "content/pictures/hud_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <mutex>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec4.hpp>

#include "platform/core/later.h"
#include "content/pictures/dial_painting.h"

namespace hud {

namespace {

constexpr float kPi = 3.14159265f;

// Straight-alpha "over" of src onto dst.
glm::vec4 over(glm::vec4 dst, glm::vec4 src) {
  const float a = src.w + dst.w * (1.0f - src.w);
  if (a <= 0.0f) return glm::vec4(0.0f);
  const glm::vec3 c = (glm::vec3(src) * src.w + glm::vec3(dst) * dst.w * (1.0f - src.w)) / a;
  return {c, a};
}

// Coverage of an edge at signed distance d (pixels, negative inside).
float cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Paints a picture of size n x n from a shader that gives each pixel's colour
// from its position (pixels from the centre, y up). A template, so that the
// shader is inlined into the loop over the pixels.
template <class Shade>
eng::SpritePtr paint(const char* name, int n, const Shade& shade) {
  auto tex = eng::Texture::make(n, n, eng::Texture::Format::RGBA8);
  const float c = static_cast<float>(n) * 0.5f;
  for (int py = 0; py < n; ++py)
    for (int px = 0; px < n; ++px) tex->setPixel(px, py, shade(px + 0.5f - c, c - (py + 0.5f)));
  tex->touch();
  return eng::makeSprite(name, tex);
}

// An arc of the dial between two screen angles (degrees, lo < hi), kept as
// its middle and half width.
struct Arc {
  float mid, half;
  Arc(float lo, float hi) : mid(0.5f * (lo + hi)), half(0.5f * (hi - lo)) {}
  // How far angle deg (-180..180, as atan2 gives it) lies inside the arc,
  // in pixels at radius r: negative inside.
  float distance(float deg, float r) const {
    float off = (deg < 0.0f ? deg + 360.0f : deg) - mid;
    if (off > 180.0f) off -= 360.0f;
    else if (off < -180.0f) off += 360.0f;
    return (std::fabs(off) - half) * kPi / 180.0f * r;
  }
};

// A tick of the dial: its direction and its size.
struct Tick {
  float cos, sin, inner, halfWidth;
};

}  // namespace

namespace {

eng::SpritePtr paintDial(const DialScale& scale) {
  // Everything that does not depend on the pixel, worked out once; then each
  // pixel pays only for the rings it lies in.
  const auto ticks = [&scale] {
    std::array<Tick, static_cast<int>(kDialMaxRpm / 500.0f) + 1> t{};
    for (size_t i = 0; i < t.size(); ++i) {
      const bool major = i % 2 == 0;  // long ticks every 1000 rpm
      const float a = scale.angle(500.0f * static_cast<float>(i)) * kPi / 180.0f;
      t[i] = {std::cos(a), std::sin(a), major ? 176.0f : 192.0f, major ? 3.5f : 2.0f};
    }
    return t;
  }();
  const Arc sweep(scale.angle(kDialMaxRpm), scale.angle(0.0f));
  const Arc window(scale.angle(scale.windowHighRpm), scale.angle(scale.windowLowRpm));
  const Arc red(scale.angle(kDialMaxRpm), scale.angle(kRedlineRpm));
  const auto shade = [&](float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    // Past the rim (cover() is 0 half a pixel beyond an edge) nothing is drawn.
    if (r >= 252.5f) return glm::vec4(0.0f);
    glm::vec4 col(0.0f);
    // Face: a dark disc with a bright rim.
    col = over(col, glm::vec4(0.05f, 0.06f, 0.08f, 0.88f * cover(r - 250.0f)));
    if (r > 243.5f) col = over(col, glm::vec4(0.85f, 0.87f, 0.9f, cover(r - 252.0f) * cover(244.0f - r)));
    const float deg = r > 175.0f ? std::atan2(y, x) * 180.0f / kPi : 0.0f;
    // The arcs lie between radii 195.5 and 236.5.
    if (r > 195.5f && r < 236.5f) {
      // The sweep of the needle, 0 to 8000 rpm, as a thin track.
      if (r > 213.5f && r < 224.5f)
        col = over(col, glm::vec4(0.35f, 0.37f, 0.42f,
                                  cover(sweep.distance(deg, r)) * cover(r - 224.0f) * cover(214.0f - r)));
      // The shift window, bright green, and the red zone.
      col = over(col, glm::vec4(0.18f, 0.95f, 0.35f,
                                cover(window.distance(deg, r)) * cover(r - 236.0f) * cover(196.0f - r)));
      if (r > 203.5f && r < 230.5f)
        col = over(col, glm::vec4(0.95f, 0.16f, 0.12f,
                                  cover(red.distance(deg, r)) * cover(r - 230.0f) * cover(204.0f - r)));
    }
    // Ticks every 500 rpm, between radii 175.5 and 212.5 (and their width).
    // They stand at least 4.7 degrees (14 pixels) apart and are at most 4
    // pixels wide, so only the nearest one (its neighbours, to be safe) can
    // cover this pixel.
    if (r > 175.0f && r < 213.0f) {
      const float fromRest = scale.restDeg - (deg < 0.0f ? deg + 360.0f : deg);
      const int nearest = static_cast<int>(std::lround(fromRest * scale.rpmPerDegree / 500.0f));
      const int last = static_cast<int>(ticks.size()) - 1;
      for (int i = std::max(nearest - 1, 0); i <= std::min(nearest + 1, last); ++i) {
        const Tick& k = ticks[static_cast<size_t>(i)];
        const float along = x * k.cos + y * k.sin;
        const float across = std::fabs(-x * k.sin + y * k.cos);
        const float t = cover(across - k.halfWidth) * cover(k.inner - along) * cover(along - 212.0f);
        if (t > 0.0f) col = over(col, glm::vec4(0.95f, 0.96f, 0.98f, t));
      }
    }
    // The hub.
    if (r < 22.5f) {
      col = over(col, glm::vec4(0.8f, 0.82f, 0.86f, cover(r - 22.0f)));
      col = over(col, glm::vec4(0.12f, 0.13f, 0.15f, cover(r - 12.0f)));
    }
    return col;
  };
  constexpr int kSize = 512;
  auto tex = eng::Texture::make(kSize, kSize, eng::Texture::Format::RGBA8);
  // Between the hub and the ticks the face is one colour; past the rim the
  // picture stays as made, transparent.
  const glm::vec4 face = shade(100.0f, 0.0f);
  const float c = static_cast<float>(kSize) * 0.5f;
  // Every fourth row to each of four hands (the ring's pixels lie evenly
  // among them): a level waits for the dial once its own building is done.
  constexpr int kHands = 4;
  auto paintRows = [&](int first) {
    for (int py = first; py < kSize; py += kHands)
      for (int px = 0; px < kSize; ++px) {
        const float x = px + 0.5f - c, y = c - (py + 0.5f);
        const float r2 = x * x + y * y;
        if (r2 >= 252.5f * 252.5f) continue;
        tex->setPixel(px, py, r2 > 22.5f * 22.5f && r2 < 175.0f * 175.0f ? face : shade(x, y));
      }
  };
  std::vector<std::future<void>> hands;
  for (int h = 1; h < kHands; ++h) hands.push_back(eng::later(paintRows, h));
  paintRows(0);
  for (auto& h : hands) h.get();
  tex->touch();
  return eng::makeSprite("dial", tex);
}

}  // namespace

namespace {

// Each dial is painted once per process, the first time it is asked for (a
// single-player race never pays for the two-player one), on a worker thread
// so that a level can start it before building its scenery.
const std::shared_future<eng::SpritePtr>& dialJob(const DialScale& scale) {
  struct Job {
    std::once_flag started;
    std::shared_future<eng::SpritePtr> painted;
  };
  static Job single, two;
  const bool isTwo = scale.rpmPerDegree == kTwoPlayerDial.rpmPerDegree;
  Job& job = isTwo ? two : single;
  std::call_once(job.started, [&job, isTwo] {
    job.painted =
        eng::later([isTwo] { return paintDial(isTwo ? kTwoPlayerDial : kSinglePlayerDial); }).share();
  });
  return job.painted;
}

}  // namespace

void startDialPainting(bool twoPlayer) { dialJob(twoPlayer ? kTwoPlayerDial : kSinglePlayerDial); }

const eng::SpritePtr& dialFace() { return dialFace(kSinglePlayerDial); }

const eng::SpritePtr& dialFace(const DialScale& scale) { return dialJob(scale).get(); }


const eng::SpritePtr& markerArrow() {
  static const eng::SpritePtr sprite = paint("marker", 64, [](float x, float y) {
    // A wedge pointing right with a notched tail.
    const float tip = 28.0f, tail = -24.0f, half = 18.0f;
    if (x < tail - 1.0f || x > tip + 1.0f) return glm::vec4(0.0f);
    const float t = (tip - x) / (tip - tail);  // 0 at the tip, 1 at the tail
    const float edge = std::fabs(y) - half * t;
    const float notch = 10.0f - (x - tail) - std::fabs(y) * 0.6f;
    float a = cover(edge) * cover(x - tip) * cover(tail - x);
    a *= 1.0f - cover(-notch);
    // White inside (the image's colour tints it) with a dark outline that
    // reads on any sky.
    const float inside = cover(edge + 3.5f) * cover(x - tip + 5.0f) * cover(tail + 4.0f - x) * (1.0f - cover(-notch - 3.0f));
    const float shade = 0.12f + 0.88f * inside;
    return glm::vec4(shade, shade, shade, a);
  });
  return sprite;
}

const eng::SpritePtr& flame() {
  static const eng::SpritePtr sprite = paint("flame", 128, [](float x, float y) {
    // A tongue of flame: a round base low in the picture, its sides curving
    // in to a point at the top, hot and pale in the middle.
    constexpr float kBaseY = -26.0f, kRadius = 44.0f, kHeight = 88.0f;
    float halfWidth;
    if (y < kBaseY) {
      const float dy = y - kBaseY;
      halfWidth = std::sqrt(std::max(0.0f, kRadius * kRadius - dy * dy));
    } else {
      const float t = std::clamp((y - kBaseY) / kHeight, 0.0f, 1.0f);
      halfWidth = kRadius * (1.0f - t * t * (3.0f - 2.0f * t));  // eases in to the tip
    }
    const float a = cover(std::fabs(x) - halfWidth);
    const float heat = std::clamp(1.0f - std::fabs(x) / std::max(halfWidth, 1.0f), 0.0f, 1.0f) *
                       std::clamp(1.0f - (y - kBaseY) / kHeight, 0.0f, 1.0f);
    const glm::vec3 outer(1.0f, 0.32f, 0.04f), core(1.0f, 0.95f, 0.6f);
    return glm::vec4(glm::mix(outer, core, heat), a * (0.7f + 0.3f * heat));
  });
  return sprite;
}

const eng::SpritePtr& markerDisc() {
  static const eng::SpritePtr sprite = paint("markerdisc", 64, [](float x, float y) {
    // A round badge: tinted inside, a dark rim that reads on any sky.
    const float r = std::hypot(x, y);
    const float a = cover(r - 22.0f);
    const float shade = 0.12f + 0.88f * cover(r - 18.0f);
    return glm::vec4(shade, shade, shade, a);
  });
  return sprite;
}

const eng::SpritePtr& glow() {
  static const eng::SpritePtr sprite = paint("glow", 128, [](float x, float y) {
    const float r = std::hypot(x, y) / 64.0f;
    const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
    return glm::vec4(1.0f, 1.0f, 1.0f, a * a);
  });
  return sprite;
}

}  // namespace hud
