#pragma once
// The booster button's three looks, on the button: ready (its colour,
// "BOOST"), burning (bright, "BURNING" and a bar that drains with the burn)
// and spent (dark, "SPENT") for a moment after each burn. A burn can follow
// the last one, so a spent button becomes ready again once the moment passes.
#include <string>

#include <glm/vec4.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace eng {
class Text;
class VehicleController;
}  // namespace eng

class BoosterLook : public eng::Behaviour {
  ENG_BEHAVIOUR(BoosterLook)

 public:
  enum class State { Ready, Burning, Spent };
  static constexpr float kSpentFor = 1.2f;  // seconds the spent look stays after a burn

  eng::Ref<eng::Text> label;
  eng::ObjectRef fuel;  // a bar across the button, scaled along x with the burn left
  eng::ObjectRef readyMessage;  // shown when the booster is first offered; it hides itself
  float burnTime = 3.0f;
  glm::vec4 burningColor{1.0f, 0.82f, 0.2f, 1.0f};
  glm::vec4 spentColor{0.3f, 0.3f, 0.33f, 1.0f};

  void describe(eng::Describer& d) override;
  void start() override;
  void update() override;

  State state() const { return state_; }

 private:
  void show(State s);
  eng::Ref<eng::VehicleController> car_;
  glm::vec4 readyColor_{1.0f};
  State state_ = State::Ready;
  float since_ = 0.0f;  // game time in this state
};
