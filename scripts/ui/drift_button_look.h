#pragma once
// The drift button's pressed look, on the button: once the drift has begun
// the button stays up (for its 2.5 s) but shows that it took the press,
// darker, sunk and saying so.
#include <string>

#include <glm/vec4.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace eng {
class Button;
class Text;
}  // namespace eng
class Drifting;

class DriftButtonLook : public eng::Behaviour {
  ENG_BEHAVIOUR(DriftButtonLook)

 public:
  eng::Ref<eng::Text> label;
  std::string pressedText = "DRIFTING!";
  // The pressed word is longer than "DRIFT": smaller, so it keeps to one line.
  float pressedFontSize = 64.0f;
  glm::vec4 pressedColor{0.45f, 0.1f, 0.08f, 1.0f};

  void describe(eng::Describer& d) override;
  void start() override;
  void update() override;

  bool pressedLook() const { return pressed_; }

 private:
  eng::Ref<Drifting> drift_;
  std::string upText_;
  float upFontSize_ = 0.0f;
  glm::vec4 upColor_{1.0f};
  bool pressed_ = false;
};
