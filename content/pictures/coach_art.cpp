#include "content/pictures/coach_art.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace coach {

namespace {

constexpr int kWidth = 256, kHeight = 320;
constexpr float kOutline = 9.0f;

float cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Distance to a capsule: the segment a-b widened by r.
float capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
  const glm::vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}

// Distance to a box centred at c with half size h and corner radius r.
float roundBox(glm::vec2 p, glm::vec2 c, glm::vec2 h, float r) {
  const glm::vec2 q = glm::abs(p - c) - h + glm::vec2(r);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

}  // namespace

const eng::SpritePtr& pointingHand() {
  static const eng::SpritePtr sprite = [] {
    auto tex = eng::Texture::make(kWidth, kHeight, eng::Texture::Format::RGBA8);
    const glm::vec4 skin{1.0f, 0.86f, 0.70f, 1.0f}, line{0.12f, 0.10f, 0.12f, 1.0f};
    const glm::vec4 cuff{0.20f, 0.50f, 0.95f, 1.0f};
    for (int py = 0; py < kHeight; ++py)
      for (int px = 0; px < kWidth; ++px) {
        // y up, the fingertip at (0, -kHeight / 2 + margin).
        const glm::vec2 p(px + 0.5f - kWidth * 0.5f, kHeight * 0.5f - (py + 0.5f));
        const float bottom = -kHeight * 0.5f;
        const float finger = capsule(p, {-22.0f, bottom + 34.0f}, {-22.0f, 10.0f}, 26.0f);
        const float fist = roundBox(p, {18.0f, 48.0f}, {78.0f, 62.0f}, 40.0f);
        const float thumb = capsule(p, {-60.0f, 60.0f}, {-78.0f, 4.0f}, 22.0f);
        const float hand = std::min({finger, fist, thumb});
        const float sleeve = roundBox(p, {18.0f, 128.0f}, {70.0f, 26.0f}, 10.0f);
        glm::vec4 col(0.0f);
        auto paint = [&](float d, glm::vec4 fill) {
          // The outline, then the fill inside it.
          const float a = cover(d);
          if (a <= 0.0f) return;
          const float inner = cover(d + kOutline);
          const glm::vec4 c = fill * inner + line * (1.0f - inner);
          col = glm::vec4(glm::vec3(c), 1.0f) * a + col * (1.0f - a);
        };
        paint(sleeve, cuff);
        paint(hand, skin);
        // The knuckle lines of the folded fingers.
        for (float x : {0.0f, 38.0f})
          if (std::fabs(p.x - x) < 3.5f && p.y > -8.0f && p.y < 40.0f && fist < -kOutline) col = line;
        tex->setPixel(px, py, col);
      }
    tex->touch();
    return eng::makeSprite("pointingHand", tex);
  }();
  return sprite;
}

}  // namespace coach
