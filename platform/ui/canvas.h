#pragma once
// A canvas: the root of a screen of UI. Its children are laid out in
// reference pixels of a 1920x1080 screen and scaled to the window by
// min(width / 1920, height / 1080), so the whole reference layout is always
// on screen; on a screen wider or taller than 16:9 the canvas gains room at
// the sides or at the top and bottom, where stretched and corner-anchored
// elements go. (Matching the height alone would cut off the sides of a 4:3
// tablet; the smaller factor keeps every control reachable.)
//
// Children are drawn depth-first in child order, later siblings over
// earlier ones; canvases by sortingOrder, then in the order they came.
#include <glm/vec2.hpp>

#include "platform/core/behaviour.h"

namespace eng {

struct UiRect;

class Canvas : public Behaviour {
  ENG_BEHAVIOUR(Canvas)

 public:
  static constexpr float kReferenceWidth = 1920.0f;
  static constexpr float kReferenceHeight = 1080.0f;

  int sortingOrder = 0;
  // On a screen taller than wide, lay the reference out upright (1080x1920),
  // so the scale follows the screen's shorter side and a portrait phone shows
  // the controls at the size a landscape one does. Off, a portrait screen
  // fits the landscape layout into its width.
  bool portraitReference = false;

  static float scaleFactor(glm::vec2 screen, bool portraitReference = false);
  // A canvas's rectangle on a screen of this size.
  static UiRect rootRect(glm::vec2 screen, bool portraitReference = false);
  UiRect rect(glm::vec2 screen) const;

  void describe(Describer& d) override;
  void enabled() override;
  void disabled() override;
};

}  // namespace eng
