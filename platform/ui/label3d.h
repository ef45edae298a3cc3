#pragma once
// A text label in the world (a player's name over a car): drawn at its
// object's position as the main camera sees it, facing the screen, its
// characters characterSize metres tall, so it shrinks with distance.
// Drawn under the screen's UI; hidden behind the camera. With a maxWidth it
// is one line fitted to that many metres (text_fit.h): smaller down to
// minCharacterSize, then cut with an ellipsis.
#include <string>

#include <glm/vec4.hpp>

#include "platform/core/behaviour.h"
#include "platform/ui/ui_draw.h"

namespace eng {

class Label3D : public Behaviour {
  ENG_BEHAVIOUR(Label3D)

 public:
  std::string text;
  float characterSize = 0.5f;  // metres of em size
  glm::vec4 color{1.0f};
  bool bold = true;
  TextAnchor anchor = TextAnchor::MiddleCenter;  // which point of the text sits at the object
  glm::vec4 shadow{0.0f, 0.0f, 0.0f, 0.6f};
  float maxWidth = 0.0f;          // metres; 0: as wide as the text
  float minCharacterSize = 0.0f;  // metres; the fitting shrinks no further

  void describe(Describer& d) override;
  void enabled() override;
  void disabled() override;
  // Draws through the camera of the Draw2D list; false when not on screen.
  bool draw(Draw2D& out) const;
};

}  // namespace eng
