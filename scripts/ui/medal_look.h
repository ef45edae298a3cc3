#pragma once
// How a medal looks wherever it is shown (the level cards, the result card):
// one colour each, so the player learns them once.
#include <glm/vec4.hpp>

#include "scripts/state/medals.h"

namespace medal_look {

inline glm::vec4 color(medals::Medal m) {
  switch (m) {
    case medals::Medal::Gold: return {1.0f, 0.80f, 0.18f, 1.0f};
    case medals::Medal::Silver: return {0.80f, 0.84f, 0.90f, 1.0f};
    case medals::Medal::Bronze: return {0.84f, 0.52f, 0.26f, 1.0f};
    case medals::Medal::None: break;
  }
  return {0.36f, 0.38f, 0.42f, 1.0f};
}

}  // namespace medal_look
