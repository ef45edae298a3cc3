#pragma once
// An image: a sprite (or, without one, a plain rectangle) in its colour.
// The game swaps pictures by assigning `sprite` and tells which one is shown
// by comparing it with the sprites it holds.
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace eng {

class Image : public Graphic {
  ENG_BEHAVIOUR(Image)

 public:
  enum class Type { Simple, Sliced, Filled };

  SpritePtr sprite;
  Type type = Type::Simple;
  float fillAmount = 1.0f;       // Filled: the share shown, from the left (a loading bar)
  bool preserveAspect = false;   // Simple: fit the sprite inside without stretching
  float cornerRadius = 0.0f;     // no sprite: round the rectangle's corners

  void describe(Describer& d) override;
  void draw(const UiDraw& d) override;
};

}  // namespace eng
