/*
 * Turns a win's time into a medal and keeps each level's best one in the store. medalFor looks
 * only at the level's row; record compares through stored, so it sees the clamped value, and
 * writes under the same storeKey.
 */
#include "scripts/state/medals.h"

#include <algorithm>
#include <cmath>

#include "platform/prefs/prefs.h"
#include "scripts/state/keys.h"
#include "scripts/state/levels.h"

namespace medals {

float targetOf(const LevelSpec& level, Medal m) {
  switch (m) {
    case Medal::Gold: return level.medalTimes.gold;
    case Medal::Silver: return level.medalTimes.silver;
    case Medal::Bronze: return level.medalTimes.bronze;
    case Medal::None: break;
  }
  return 0.0f;
}

Medal medalFor(const LevelSpec& level, float seconds) {
  // Without this, a time of 0 or -1 would count as under the gold time.
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) return Medal::None;
  const MedalTimes& t = level.medalTimes;
  // Tested from gold down, since a 19.99 s win against 20, 21 and 22 beats all three.
  if (seconds < t.gold) return Medal::Gold;
  if (seconds < t.silver) return Medal::Silver;
  if (seconds < t.bronze) return Medal::Bronze;
  return Medal::None;
}

std::string_view name(Medal m) {
  switch (m) {
    case Medal::Gold: return "GOLD";
    case Medal::Silver: return "SILVER";
    case Medal::Bronze: return "BRONZE";
    case Medal::None: break;
  }
  return "";
}

std::string storeKey(int level) { return std::string(keys::kMedalPrefix) + std::to_string(level); }

Medal stored(const eng::Prefs& store, int level) {
  // Clamped before the cast so that the result is a named Medal: 99 becomes 3, -7 becomes 0.
  const int v = std::clamp(store.getInt(storeKey(level), 0), 0, static_cast<int>(Medal::Gold));
  return static_cast<Medal>(v);
}

bool record(eng::Prefs& store, int level, Medal earned) {
  if (static_cast<int>(earned) <= static_cast<int>(stored(store, level))) return false;
  store.setInt(storeKey(level), static_cast<int>(earned));
  return true;
}

}  // namespace medals
