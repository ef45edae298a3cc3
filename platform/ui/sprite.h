#pragma once
// A sprite: a picture for an Image (a part of a texture), with optional
// nine-slice borders so that a frame keeps its corners when stretched.
// Images hold sprites by shared pointer, and the game tells which picture a
// card shows by comparing those pointers.
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/draw2d.h"
#include "platform/render/texture.h"

namespace eng {

struct Sprite {
  std::string name;
  TexturePtr texture;
  PixelRect uv{0.0f, 0.0f, 1.0f, 1.0f};  // the part of the texture, top-left origin
  glm::vec4 border{0.0f};                 // nine-slice insets in texels: left, top, right, bottom

  glm::vec2 pixelSize() const;
};

using SpritePtr = std::shared_ptr<const Sprite>;

SpritePtr makeSprite(std::string name, TexturePtr texture, glm::vec4 border = glm::vec4(0.0f));

// A white disc 64 texels across, sliced at its middle. Drawn nine-sliced
// with corners of radius r it makes rounded rectangles and pills of any
// size: button plates, slider tracks and handles, badges.
const SpritePtr& roundSprite();
constexpr float kRoundSpriteRadius = 32.0f;

}  // namespace eng
