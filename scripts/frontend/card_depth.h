#pragma once
// Makes a flat UI card on the level ring look as if it stood in depth: the
// further back its local z puts it, the smaller and darker it is drawn. The
// UI itself has no perspective; the ring's slots put the front card nearest
// (z = -radius) and the back one furthest (z = +radius).
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace eng {
class Graphic;
}

class CardDepth : public eng::Behaviour {
  ENG_BEHAVIOUR(CardDepth)

 public:
  float radius = 1.0f;       // the ring's radius in the card's local units
  float farScale = 0.55f;    // size at the back of the ring (1 at the front)
  float farShade = 0.45f;    // brightness at the back of the ring
  std::vector<eng::Ref<eng::Graphic>> tinted;  // what darkens with depth

  // 0 at the front of the ring, 1 at the back.
  float depth() const;

  void describe(eng::Describer& d) override;
  void start() override;
  void afterUpdate() override;

 private:
  void apply();
  std::vector<glm::vec4> base_;  // each graphic's own colour, darkened from
};
