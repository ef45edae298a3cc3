#pragma once
// Medals for a won level, against target times of our own, green light to
// end point, in the level's row (scripts/state/levels.h): a win under the
// gold time earns gold, under the silver time silver, under the bronze time
// bronze; a slower win earns none. Gold asks for a better car than the level
// needs, driven well: a reason to come back after a purchase. The best medal a
// level has earned is kept in the store under a key of our own, "medal"
// followed by the level number ("medal3"), an int 0 (none) to 3 (gold);
// a damaged value reads as the nearest medal, and only a better medal is
// ever written over it.
//
// Targets rather than the best time alone: a stored best time says how fast,
// a medal says how good that was on this level, which the level card and the
// result card show side by side. The medal is stored, not worked out again
// from the best time, so that a later retune of a target never takes away a
// medal the player has won.
#include <string>
#include <string_view>

namespace eng {
class Prefs;
}
struct LevelSpec;

namespace medals {

enum class Medal { None = 0, Bronze = 1, Silver = 2, Gold = 3 };

// The time a win must beat for medal m (not None).
float targetOf(const LevelSpec& level, Medal m);

// The medal a win in `seconds` (green light to end point) earns; none for a
// time that is not a positive number.
Medal medalFor(const LevelSpec& level, float seconds);

// "GOLD", "SILVER", "BRONZE", "" for none.
std::string_view name(Medal m);

std::string storeKey(int level);  // "medal3"
// The best medal level `level` has earned so far.
Medal stored(const eng::Prefs& store, int level);
// Keeps `earned` if it is better than the stored medal; true if it was.
bool record(eng::Prefs& store, int level, Medal earned);

}  // namespace medals
