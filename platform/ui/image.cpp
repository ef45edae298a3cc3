#include "platform/ui/image.h"

#include <algorithm>

#include "platform/core/describe.h"
#include "platform/ui/ui_draw.h"

namespace eng {

void Image::describe(Describer& d) {
  d.field("sprite", FieldRef{[this]() -> Value { return sprite ? sprite->name : std::string("none"); }, {}});
  d.field("fillAmount", fillAmount);
  d.field("raycastTarget", raycastTarget);
}

void Image::draw(const UiDraw& d) {
  glm::vec2 min = d.rect.min, max = d.rect.max;
  const glm::vec4 c = d.tinted(color);
  if (!sprite || !sprite->texture) {
    if (type == Type::Filled) max.x = min.x + (max.x - min.x) * std::clamp(fillAmount, 0.0f, 1.0f);
    if (cornerRadius > 0.0f) d.roundRect(min, max, cornerRadius, c);
    else d.fill(min, max, c);
    return;
  }
  switch (type) {
    case Type::Sliced: d.sliced(min, max, *sprite, 1.0f, c); return;
    case Type::Filled: {
      const float f = std::clamp(fillAmount, 0.0f, 1.0f);
      PixelRect uv = sprite->uv;
      uv.w *= f;
      d.quad(min, {min.x + (max.x - min.x) * f, max.y}, sprite->texture, uv, c);
      return;
    }
    case Type::Simple: {
      const glm::vec2 px = sprite->pixelSize();
      if (preserveAspect && px.x > 0.0f && px.y > 0.0f) {
        const glm::vec2 size = max - min;
        const float s = std::min(size.x / px.x, size.y / px.y);
        const glm::vec2 centre = (min + max) * 0.5f;
        min = centre - px * s * 0.5f;
        max = centre + px * s * 0.5f;
      }
      d.quad(min, max, sprite->texture, sprite->uv, c);
      return;
    }
  }
}

}  // namespace eng
