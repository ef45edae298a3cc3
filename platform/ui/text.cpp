/*
 * Lays out and draws a label: draw() asks layout() for lines that fit the rectangle's width, and
 * the lines are rebuilt only when something that shapes them has changed.
 */
#include "platform/ui/text.h"

#include "platform/core/describe.h"

namespace eng {

TextStyle Text::style() const {
  TextStyle s;
  s.size = fontSize;
  s.alignment = alignment;
  s.bold = bold;
  s.wrap = wrap;
  s.lineSpacing = lineSpacing;
  s.shadow = shadow;
  return s;
}

const TextLayout& Text::layout(float width) {
  // Without wrap the width does not affect the lines, so it counts as 0 and a resize keeps the
  // cache.
  const float w = wrap ? width : 0.0f;
  Cache& c = cache_;
  // Colour, alignment and shadow are not compared, as they are applied when drawing.
  if (c.text != text || c.size != fontSize || c.width != w || c.spacing != lineSpacing || c.bold != bold ||
      c.wrap != wrap) {
    c.text = text;
    c.size = fontSize;
    c.width = w;
    c.spacing = lineSpacing;
    c.bold = bold;
    c.wrap = wrap;
    c.layout = Font::get(bold).layout(text, fontSize, w, lineSpacing);
  }
  return c.layout;
}

void Text::describe(Describer& d) {
  d.field("text", text);
  d.field("fontSize", fontSize);
}

void Text::draw(const UiDraw& d) {
  if (text.empty()) return;
  d.text(d.rect.min, d.rect.max, layout(d.rect.max.x - d.rect.min.x), style(), d.tinted(color));
}

}  // namespace eng
