#include "scenes/card_painting.h"

#include <chrono>

#include "content/pictures/level_cards.h"
#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "scripts/state/levels.h"

namespace {

// Enough rows a frame to be done within a second or two of the menu, little
// enough to leave a menu frame well under its 16 ms on a slow processor.
constexpr double kBudgetMs = 3.0;

class CardPainting : public eng::Behaviour {
  ENG_BEHAVIOUR(CardPainting)

 public:
  void update() override {
    if (engine().app.drawsFrames) {
      const auto until = std::chrono::steady_clock::now() +
                         std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double, std::milli>(kBudgetMs));
      for (const LevelSpec& level : levelTable())
        if (!cards::paintAhead(level.number, level.theme, until)) return;  // more next frame
    }
    setEnabled(false);
  }
};

}  // namespace

void paintCardsAhead(eng::Object& on) { on.add<CardPainting>(); }
