#pragma once
// The loading frame a window shows first, while the menu is made: the game's
// name over a progress bar and the count ("Loading 2 / 5"), on the menu's
// evening sky. Laid out like a canvas (upright on a screen taller than wide),
// so it reads the same at every window size.
#include <glm/vec2.hpp>

#include "platform/render/draw2d.h"

namespace loading {

// Where the pieces are, in pixels of a screen of this size.
struct Layout {
  eng::PixelRect name;   // the game's name
  eng::PixelRect bar;    // the bar's track; the fill grows from its left end
  eng::PixelRect count;  // "Loading 2 / 5"
};
Layout layout(glm::vec2 screen);

// The bar's colours, for the tests that look at the pixels.
extern const glm::vec4 kTrack;
extern const glm::vec4 kFill;

void draw(eng::Draw2D& out, int done, int total);

// The window shows it while the first scene is made.
void install();

}  // namespace loading
