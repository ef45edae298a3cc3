#pragma once
// Drawing one UI element: its rectangle on the screen, the tint its enclosing
// controls put on it (pressed, disabled), and helpers that turn shapes in the
// element's own units into Draw2D quads, so turned, mirrored and scaled
// elements draw correctly.
#include <string_view>

#include <glm/vec4.hpp>

#include "platform/render/draw2d.h"
#include "platform/ui/rect_transform.h"

namespace eng {

struct Sprite;
struct TextLayout;

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

struct TextStyle {
  float size = 40.0f;  // em size in the element's units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  bool wrap = true;  // break lines at the rectangle's width
  float lineSpacing = 1.0f;
  glm::vec4 shadow{0.0f};  // a drop shadow under the text; alpha 0: none
};

struct UiDraw {
  Draw2D& out;
  UiRect rect;
  glm::vec4 tint{1.0f};
  float realTime = 0.0f;  // seconds, for caret blinking

  glm::vec4 tinted(glm::vec4 c) const { return c * tint; }
  // A texture (or plain colour when null) over a local rectangle.
  void quad(glm::vec2 min, glm::vec2 max, const TexturePtr& texture, const PixelRect& uv, glm::vec4 color) const;
  void fill(glm::vec2 min, glm::vec2 max, glm::vec4 color) const { quad(min, max, nullptr, {}, color); }
  // Nine-sliced: the borders keep unitsPerTexel units a texel (clamped to
  // half the rectangle), the middle stretches.
  void sliced(glm::vec2 min, glm::vec2 max, const Sprite& sprite, float unitsPerTexel, glm::vec4 color) const;
  // A rectangle with round corners of this radius (a pill when radius is
  // half the height).
  void roundRect(glm::vec2 min, glm::vec2 max, float radius, glm::vec4 color) const;
  // Text inside a local rectangle; the colour is used as given.
  void text(glm::vec2 min, glm::vec2 max, std::string_view text, const TextStyle& style, glm::vec4 color) const;
  void text(glm::vec2 min, glm::vec2 max, const TextLayout& layout, const TextStyle& style, glm::vec4 color) const;
};

}  // namespace eng
