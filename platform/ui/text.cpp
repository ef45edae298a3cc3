/*
 * Turns a label's fields into a laid-out text and draws it. draw() asks layout() for the lines at
 * the rect's current width, and layout() measures again only when something that shapes the lines
 * has changed.
 */
#include "platform/ui/text.h"

#include "platform/core/describe.h"
#include "platform/ui/text_fit.h"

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
  const bool fit = minFontSize > 0.0f;
  // Without wrapping or fitting the width is 0, meaning no limit, so resizing the rect does not
  // discard the cached layout.
  const float w = wrap || fit ? width : 0.0f;
  Cache& c = cache_;
  // Colour, alignment and shadow are left out, as they play no part in the layout calls below. The
  // font generation is included because replaced font data changes the metrics while every field
  // here stays the same.
  if (c.text != text || c.size != fontSize || c.width != w || c.spacing != lineSpacing || c.bold != bold ||
      c.wrap != wrap || c.minSize != minFontSize || c.fonts != Font::dataGeneration()) {
    c.fonts = Font::dataGeneration();
    c.text = text;
    c.size = fontSize;
    c.width = w;
    c.spacing = lineSpacing;
    c.bold = bold;
    c.wrap = wrap;
    c.minSize = minFontSize;
    const Font& font = Font::get(bold);
    if (fit) {
      // Fitting wins over wrap: the line is already shrunk or cut to w, so it is laid out with no
      // width limit and cannot break again.
      const FittedLine line = fitLine(font, text, fontSize, minFontSize, w);
      c.layout = font.layout(line.text, line.size, 0.0f, lineSpacing);
    } else {
      c.layout = font.layout(text, fontSize, w, lineSpacing);
    }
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
