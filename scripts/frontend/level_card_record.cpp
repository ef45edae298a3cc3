#include "scripts/frontend/level_card_record.h"

#include <algorithm>

#include "platform/core/describe.h"
#include "scripts/frontend/card_depth.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scripts/race/race_results.h"
#include "scripts/state/keys.h"
#include "scripts/state/levels.h"
#include "scripts/state/medals.h"
#include "scripts/ui/medal_look.h"

void LevelCardRecord::describe(eng::Describer& d) {
  d.field("medalDisc", medalDisc);
  d.field("firstLine", firstLine);
  d.field("secondLine", secondLine);
  d.field("plate", plate);
}

void LevelCardRecord::afterUpdate() {
  const CardDepth* depth = object().get<CardDepth>();
  if (plate && depth) plate->setActive(depth->depth() <= kShownDepth);
}

std::string LevelCardRecord::paysText(const LevelSpec& level) { return "PAYS $ " + std::to_string(level.reward); }

std::string LevelCardRecord::unlockText(const LevelSpec& level) {
  return "WIN LEVEL " + std::to_string(level.number - 1) + " TO UNLOCK";
}

void LevelCardRecord::created() {
  if (!level) return;
  const eng::Prefs& store = eng::Prefs::current();
  // The carousel's reading of "unlockedlevel": a value out of range is the
  // nearest level.
  const int open = std::clamp(store.getInt(keys::kUnlockedLevel, 1), 1, static_cast<int>(levelTable().size()));
  const medals::Medal medal = medals::stored(store, level->number);
  const std::string bestKey = RaceResults::storeKey(level->number);
  const float best = store.hasKey(bestKey) ? store.getFloat(bestKey) : 0.0f;
  std::string first, second;
  if (level->number > open) {
    first = unlockText(*level);
    second = paysText(*level);
  } else if (best > 0.0f) {
    first = medal == medals::Medal::None ? "NO MEDAL" : std::string(medals::name(medal)) + " MEDAL";
    second = "BEST  " + RaceResults::seconds(best);
  } else {
    first = paysText(*level);
    second = "GOLD UNDER " + RaceResults::seconds(medals::targetOf(*level, medals::Medal::Gold));
  }
  if (firstLine) {
    firstLine->text = first;
    if (level->number <= open && medal != medals::Medal::None) firstLine->color = medal_look::color(medal);
  }
  if (secondLine) secondLine->text = second;
  if (medalDisc) {
    medalDisc->color = medal_look::color(medal);
    medalDisc->object().setActive(level->number <= open && medal != medals::Medal::None);
  }
}
