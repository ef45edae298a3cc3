#include "content/pictures/garage_art.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/common.hpp>
#include <glm/vec4.hpp>

namespace garage {

namespace {

constexpr int kWidth = 512, kHeight = 160;  // the button is drawn at about this shape

float cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

glm::vec4 over(glm::vec4 dst, glm::vec4 src) {
  const float a = src.w + dst.w * (1.0f - src.w);
  if (a <= 0.0f) return glm::vec4(0.0f);
  const glm::vec3 c = (glm::vec3(src) * src.w + glm::vec3(dst) * dst.w * (1.0f - src.w)) / a;
  return {c, a};
}

// Signed distance to a pill of half size (hx, hy) centred at the origin.
float pill(float x, float y, float hx, float hy) {
  const float r = hy;
  const float dx = std::max(std::fabs(x) - (hx - r), 0.0f);
  return std::hypot(dx, y) - r;
}

// A pill face: a vertical gradient from top to bottom, a lighter rim and an
// icon at the left end drawn by `icon` (its coverage at a point relative to
// the icon's centre).
eng::SpritePtr face(const char* name, glm::vec3 top, glm::vec3 bottom,
                    const std::function<float(float x, float y)>& icon) {
  auto tex = eng::Texture::make(kWidth, kHeight, eng::Texture::Format::RGBA8);
  const float hx = kWidth * 0.5f - 2.0f, hy = kHeight * 0.5f - 2.0f;
  for (int py = 0; py < kHeight; ++py)
    for (int px = 0; px < kWidth; ++px) {
      const float x = px + 0.5f - kWidth * 0.5f, y = kHeight * 0.5f - (py + 0.5f);
      const float d = pill(x, y, hx, hy);
      const float t = 0.5f - y / (2.0f * hy);
      glm::vec4 col(glm::mix(top, bottom, std::clamp(t, 0.0f, 1.0f)), cover(d));
      // The rim: the outer 5 px of the pill, lighter.
      col = over(col, glm::vec4(1.0f, 1.0f, 1.0f, 0.45f * cover(d) * (1.0f - cover(d + 5.0f))));
      const float ic = icon(x + hx - hy, y) * cover(d);
      col = over(col, glm::vec4(1.0f, 1.0f, 1.0f, ic));
      tex->setPixel(px, py, col);
    }
  tex->touch();
  return eng::makeSprite(name, tex);
}

}  // namespace

const eng::SpritePtr& playFace() {
  static const eng::SpritePtr s = face("play", {0.30f, 0.85f, 0.42f}, {0.10f, 0.52f, 0.24f}, [](float x, float y) {
    // A triangle pointing right, 60 px tall.
    const float d = std::max({-x - 22.0f, x * 0.866f + std::fabs(y) * 0.5f * 1.732f - 22.0f});
    return cover(d);
  });
  return s;
}

const eng::SpritePtr& purchaseFace() {
  static const eng::SpritePtr s = face("Purchase", {1.0f, 0.66f, 0.18f}, {0.86f, 0.38f, 0.05f}, [](float x, float y) {
    // A coin: a disc with a ring inside it.
    const float r = std::hypot(x, y);
    return std::max(0.0f, cover(r - 34.0f) - 0.55f * cover(r - 26.0f) * cover(22.0f - r));
  });
  return s;
}

}  // namespace garage
