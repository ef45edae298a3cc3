#pragma once
// Moves a few elements of a screen to places of their own while the screen
// is taller than wide (a phone held upright), and back when it turns: the
// upright canvas is narrower, so what sits side by side in landscape is
// stacked instead.
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

class PortraitLayout : public eng::Behaviour {
  ENG_BEHAVIOUR(PortraitLayout)

 public:
  struct Place {
    eng::ObjectRef element;
    glm::vec2 landscape;  // anchored positions
    glm::vec2 portrait;
  };
  std::vector<Place> places;

  void describe(eng::Describer& d) override;
  void start() override;
  void update() override;

  bool portrait() const { return portrait_; }

 private:
  void apply();
  bool portrait_ = false;
  bool applied_ = false;
};
