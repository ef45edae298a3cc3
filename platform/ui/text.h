#pragma once
// A text label: DejaVu Sans in its colour, aligned in its rectangle, lines
// broken at '\n' and (with wrap on) where a line would leave the rectangle.
// A label with a minFontSize is one line fitted to its rectangle's width
// instead (text_fit.h): smaller down to that size, then cut with an ellipsis;
// `text` keeps the whole line. Labels let presses through unless made
// raycast targets.
#include <string>

#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_draw.h"

namespace eng {

class Text : public Graphic {
  ENG_BEHAVIOUR(Text)

 public:
  std::string text;
  float fontSize = 40.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  bool wrap = true;
  float lineSpacing = 1.0f;
  glm::vec4 shadow{0.0f};  // drop shadow colour; alpha 0: none
  float minFontSize = 0.0f;  // > 0: one line fitted to the width, down to this size

  Text() { raycastTarget = false; }

  TextStyle style() const;
  // The lines as drawn in a rectangle this wide (cached while nothing changes).
  const TextLayout& layout(float width);

  void describe(Describer& d) override;
  void draw(const UiDraw& d) override;

 private:
  struct Cache {
    std::string text;
    float size = -1.0f, width = -1.0f, spacing = 0.0f, minSize = 0.0f;
    bool bold = false, wrap = false;
    int fonts = 0;  // Font::dataGeneration() it was laid out with
    TextLayout layout;
  } cache_;
};

}  // namespace eng
