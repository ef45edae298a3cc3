#include "platform/ui/ui_draw.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/font.h"
#include "platform/ui/sprite.h"

namespace eng {

void UiDraw::quad(glm::vec2 min, glm::vec2 max, const TexturePtr& texture, const PixelRect& uv,
                  glm::vec4 color) const {
  if (max.x <= min.x || max.y <= min.y) return;
  const glm::vec2 corners[4] = {rect.screenPoint({min.x, max.y}), rect.screenPoint({max.x, max.y}),
                                rect.screenPoint({max.x, min.y}), rect.screenPoint({min.x, min.y})};
  const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
  out.quad(corners, uvs, texture, color);
}

void UiDraw::sliced(glm::vec2 min, glm::vec2 max, const Sprite& s, float unitsPerTexel, glm::vec4 color) const {
  if (!s.texture) return;
  const float tw = static_cast<float>(s.texture->width()), th = static_cast<float>(s.texture->height());
  const glm::vec2 half = (max - min) * 0.5f;
  // Corners shrink together when the rectangle is smaller than two borders.
  const float l = s.border.x * unitsPerTexel, t = s.border.y * unitsPerTexel;
  const float r = s.border.z * unitsPerTexel, b = s.border.w * unitsPerTexel;
  const float fx = std::min(1.0f, (l + r) > 0.0f ? 2.0f * half.x / (l + r) : 1.0f);
  const float fy = std::min(1.0f, (t + b) > 0.0f ? 2.0f * half.y / (t + b) : 1.0f);
  const float xs[4] = {min.x, min.x + l * fx, max.x - r * fx, max.x};
  const float ys[4] = {max.y, max.y - t * fy, min.y + b * fy, min.y};  // top to bottom
  const float us[4] = {s.uv.x, s.uv.x + s.border.x / tw, s.uv.x + s.uv.w - s.border.z / tw, s.uv.x + s.uv.w};
  const float vs[4] = {s.uv.y, s.uv.y + s.border.y / th, s.uv.y + s.uv.h - s.border.w / th, s.uv.y + s.uv.h};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j] <= ys[j + 1]) continue;
      quad({xs[i], ys[j + 1]}, {xs[i + 1], ys[j]}, s.texture, {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]},
           color);
    }
}

void UiDraw::roundRect(glm::vec2 min, glm::vec2 max, float radius, glm::vec4 color) const {
  const Sprite& s = *roundSprite();
  sliced(min, max, s, std::max(radius, 0.0f) / kRoundSpriteRadius, color);
}

void UiDraw::text(glm::vec2 min, glm::vec2 max, std::string_view str, const TextStyle& style, glm::vec4 color) const {
  Font& font = Font::get(style.bold);
  TextLayout layout = font.layout(str, style.size, style.wrap ? max.x - min.x : 0.0f, style.lineSpacing);
  text(min, max, layout, style, color);
}

namespace {

void drawGlyphs(const UiDraw& d, Font& font, GlyphAtlas& atlas, const TextLayout& layout, glm::vec2 min,
                glm::vec2 max, const TextStyle& style, glm::vec4 color, glm::vec2 screenOffset) {
  const float k = layout.size / static_cast<float>(atlas.pixelSize);  // units per baked pixel
  const int a = static_cast<int>(style.alignment);
  const int col = a % 3, row = a / 3;
  const float descent = font.descent(layout.size);
  const size_t n = layout.lines.size();
  const float block = n ? static_cast<float>(n - 1) * layout.lineHeight + layout.ascent + descent : 0.0f;
  const float top = row == 0 ? max.y : row == 1 ? (min.y + max.y + block) * 0.5f : min.y + block;
  // Text that is neither turned nor mirrored lands on whole pixels: crisp.
  const bool snap = d.rect.axisAligned();
  for (size_t i = 0; i < n; ++i) {
    const TextLine& line = layout.lines[i];
    const float baseline = top - layout.ascent - static_cast<float>(i) * layout.lineHeight;
    const float x0 = col == 0 ? min.x : col == 1 ? (min.x + max.x - line.width) * 0.5f : max.x - line.width;
    for (size_t j = 0; j < line.codepoints.size(); ++j) {
      const uint32_t cp = line.codepoints[j];
      if (cp == ' ') continue;
      const BakedGlyph* g = font.glyph(atlas, cp);
      if (!g || g->x1 <= g->x0) continue;
      // Read after glyph(): adding a glyph may have baked the atlas afresh, larger.
      const float tw = static_cast<float>(atlas.texture->width()), th = static_cast<float>(atlas.texture->height());
      const float gx = x0 + line.x[j];
      const glm::vec2 lmin{gx + g->xoff * k, baseline - g->yoff2 * k};
      const glm::vec2 lmax{gx + g->xoff2 * k, baseline - g->yoff * k};
      glm::vec2 c[4] = {d.rect.screenPoint({lmin.x, lmax.y}), d.rect.screenPoint({lmax.x, lmax.y}),
                        d.rect.screenPoint({lmax.x, lmin.y}), d.rect.screenPoint({lmin.x, lmin.y})};
      glm::vec2 shift = screenOffset;
      if (snap) shift += glm::round(c[0]) - c[0];
      for (auto& p : c) p += shift;
      const glm::vec2 uv[4] = {{g->x0 / tw, g->y0 / th}, {g->x1 / tw, g->y0 / th}, {g->x1 / tw, g->y1 / th},
                               {g->x0 / tw, g->y1 / th}};
      d.out.quad(c, uv, atlas.texture, color);
    }
  }
}

}  // namespace

void UiDraw::text(glm::vec2 min, glm::vec2 max, const TextLayout& layout, const TextStyle& style,
                  glm::vec4 color) const {
  if (layout.lines.empty() || color.w <= 0.0f) return;
  Font& font = Font::get(style.bold);
  const float ppu = rect.pixelsPerUnit();
  GlyphAtlas* atlas = font.atlas(layout.size * ppu);
  if (!atlas) return;
  if (style.shadow.w > 0.0f) {
    const float off = std::max(1.0f, std::round(layout.size * ppu * 0.06f));
    drawGlyphs(*this, font, *atlas, layout, min, max, style, style.shadow * glm::vec4(1, 1, 1, color.w),
               glm::vec2(off, off));
  }
  drawGlyphs(*this, font, *atlas, layout, min, max, style, color, glm::vec2(0.0f));
}

}  // namespace eng
