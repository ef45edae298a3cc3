#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/describe.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace eng {

float Canvas::scaleFactor(glm::vec2 screen, bool portraitReference) {
  const bool upright = portraitReference && screen.y > screen.x;
  const float w = upright ? kReferenceHeight : kReferenceWidth;
  const float h = upright ? kReferenceWidth : kReferenceHeight;
  float s = std::min(screen.x / w, screen.y / h);
  return s > 0.0f ? s : 1.0f;
}

UiRect Canvas::rootRect(glm::vec2 screen, bool portraitReference) {
  const float s = scaleFactor(screen, portraitReference);
  UiRect r;
  // Reference units, y up, origin bottom-left -> pixels, y down.
  r.toScreen = glm::mat4(1.0f);
  r.toScreen[0][0] = s;
  r.toScreen[1][1] = -s;
  r.toScreen[3][1] = screen.y;
  r.min = glm::vec2(0.0f);
  r.max = screen / s;
  return r;
}

UiRect Canvas::rect(glm::vec2 screen) const { return rootRect(screen, portraitReference); }

void Canvas::describe(Describer& d) {
  d.field("sortingOrder", sortingOrder);
  d.field("portraitReference", portraitReference);
}
void Canvas::enabled() { Ui::of(engine()).addCanvas(*this); }
void Canvas::disabled() { Ui::of(engine()).removeCanvas(*this); }

}  // namespace eng
