#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/describe.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace eng {

float Canvas::scaleFactor(glm::vec2 screen) {
  float s = std::min(screen.x / kReferenceWidth, screen.y / kReferenceHeight);
  return s > 0.0f ? s : 1.0f;
}

UiRect Canvas::rootRect(glm::vec2 screen) {
  const float s = scaleFactor(screen);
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

void Canvas::describe(Describer& d) { d.field("sortingOrder", sortingOrder); }
void Canvas::enabled() { Ui::of(engine()).addCanvas(*this); }
void Canvas::disabled() { Ui::of(engine()).removeCanvas(*this); }

}  // namespace eng
