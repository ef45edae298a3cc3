#pragma once
// What UI elements have in common: a colour, whether presses land on them
// (raycastTarget), and how they draw into their rectangle. Images, texts and
// the controls (which draw their own plates) are graphics.
//
// A press goes to the topmost raycast target under the finger, then to the
// first control on that object or above it. A target with no control above
// it swallows the press: that is how a panel keeps presses from the screen
// under it. A graphic that is not a raycast target lets presses through.
#include <glm/vec4.hpp>

#include "platform/core/behaviour.h"

namespace eng {

struct UiDraw;

class Graphic : public Behaviour {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;

  // Into the element's rectangle, before its children.
  virtual void draw(const UiDraw&) {}
  // After the children (a control's key hint sits over its label).
  virtual void drawOver(const UiDraw&) {}
};

}  // namespace eng
