#pragma once
// Baking a screen's text ahead of its first frame: the glyphs of the labels
// under an object at the size this window draws them, so the frame that
// first shows them does not stop to make their pictures.
#include <glm/vec2.hpp>

#include "platform/core/object.h"

namespace scene {

// includeInactive: also the labels of panels hidden for now (the menu shows
// its main panel within its first frame to a returning player).
void bakeText(eng::Object& root, glm::vec2 screen, bool includeInactive);

}  // namespace scene
