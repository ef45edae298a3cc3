#pragma once
// What a level card says of the player's record on that level, read from the
// store as the level select opens: an open level shows the best medal it has
// earned and its best winning time (or, before its first win, what it pays and
// the time for gold); a locked level says which win unlocks it and what it
// pays. The card's picture (open or padlocked) is the carousel's (Levels).
// The plate shows on the front half of the ring only (kShownDepth).
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
struct LevelSpec;

class LevelCardRecord : public eng::Behaviour {
  ENG_BEHAVIOUR(LevelCardRecord)

 public:
  static constexpr float kShownDepth = 0.5f;  // CardDepth's depth: up to the ring's sides

  const LevelSpec* level = nullptr;  // the card's row
  eng::Ref<eng::Image> medalDisc;    // in the medal's colour; hidden without one
  eng::Ref<eng::Text> firstLine, secondLine;
  eng::ObjectRef plate;              // holds the three; shown while the card faces the front

  void describe(eng::Describer& d) override;
  // Before the card's depth shading reads the colours (CardDepth::start).
  void created() override;
  // The UI has no back faces: a card turned past the side of the ring would
  // show its plate mirrored over the cards in front.
  void afterUpdate() override;

  // The texts for a level, as the card shows them.
  static std::string paysText(const LevelSpec& level);     // "PAYS $ 10000"
  static std::string unlockText(const LevelSpec& level);   // "WIN LEVEL 2 TO UNLOCK"
};
