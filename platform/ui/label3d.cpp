/*
 * Registers each label with the engine's Ui while it is enabled, and draws it by projecting its
 * position to pixels, fitting the line in metres and scaling the fitted size to the screen.
 */
#include "platform/ui/label3d.h"

#include <glm/geometric.hpp>

#include "platform/core/describe.h"
#include "platform/core/object.h"
#include "platform/ui/font.h"
#include "platform/ui/text_fit.h"
#include "platform/ui/ui.h"

namespace eng {

namespace {
constexpr float kMinPixels = 4.0f;  // smaller than this the label is not drawn
}

void Label3D::describe(Describer& d) {
  d.field("text", text);
  d.field("characterSize", characterSize);
}

void Label3D::enabled() { Ui::of(engine()).addLabel(*this); }
void Label3D::disabled() { Ui::of(engine()).removeLabel(*this); }

bool Label3D::draw(Draw2D& out) const {
  if (text.empty()) return false;
  const glm::vec3 at = transform().position();
  glm::vec2 p, up;
  if (!out.worldToScreen(at, p) || !out.worldToScreen(at + glm::vec3(0.0f, characterSize, 0.0f), up)) return false;
  // Two projected points, characterSize apart along world y, give the scale: 0.5 m spanning 20 px
  // is 40 px per metre, so a line fitted to 0.4 m draws at 16 px.
  const float pxPerMetre = glm::length(up - p) / characterSize;
  const FittedLine line = fitLine(Font::get(bold), text, characterSize, minCharacterSize, maxWidth);
  const float px = line.size * pxPerMetre;
  // Negated so that NaN fails too: a characterSize of 0 makes the scale 0/0.
  if (!(px >= kMinPixels)) return false;
  TextStyle style;
  style.size = px;
  style.bold = bold;
  style.wrap = false;
  style.alignment = anchor;
  style.shadow = shadow;
  // A rectangle of no size at the point: the anchor decides which way the text runs.
  UiRect r;
  r.toScreen = glm::mat4(1.0f);
  // Local y runs up and screen y down, hence the flip.
  r.toScreen[1][1] = -1.0f;
  r.toScreen[3] = glm::vec4(p, 0.0f, 1.0f);
  UiDraw d{out, r};
  d.text(glm::vec2(0.0f), glm::vec2(0.0f), line.text, style, color);
  return true;
}

}  // namespace eng
