/*
 * Builds sprites and supplies a shared white disc drawn in code, and works out a sprite's size in
 * texels from its share of the texture.
 */
#include "platform/ui/sprite.h"

#include <algorithm>
#include <cmath>

namespace eng {

glm::vec2 Sprite::pixelSize() const {
  if (!texture) return glm::vec2(0.0f);
  return {uv.w * static_cast<float>(texture->width()), uv.h * static_cast<float>(texture->height())};
}

SpritePtr makeSprite(std::string name, TexturePtr texture, glm::vec4 border) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  s->texture = std::move(texture);
  s->border = border;
  return s;
}

const SpritePtr& roundSprite() {
  // Built on the first call and then reused, so callers get the same pointer and comparing sprites
  // by pointer holds.
  static const SpritePtr sprite = [] {
    constexpr int kSide = 64;
    auto tex = Texture::make(kSide, kSide, Texture::Format::RGBA8);
    auto& px = tex->pixels();
    const float r = kRoundSpriteRadius;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        // Coverage of the disc by the texel, from its centre's distance: a
        // one-texel soft edge, no jaggies when scaled down.
        float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
        // A centre 31.5 texels out gets 0.5, stored as alpha 128; from 32 outwards it is 0.
        float a = std::clamp(r - d, 0.0f, 1.0f);
        uint8_t* p = &px[(static_cast<size_t>(y) * kSide + x) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
      }
    tex->touch();
    return makeSprite("round", tex, glm::vec4(r));
  }();
  return sprite;
}

}  // namespace eng
