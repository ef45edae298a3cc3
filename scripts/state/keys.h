#pragma once
// The preference-store keys the game keeps between runs, spelled exactly as
// they are stored: a value written by one scene is read by another in a later
// run, so these texts must never change. Each user reads and writes its keys
// directly through eng::Prefs at the moment it needs them.
#include <array>
#include <string_view>

namespace keys {

inline constexpr std::string_view kCash = "cash";                    // int: the player's money
inline constexpr std::string_view kUnlockedLevel = "unlockedlevel";  // int 1..level count: highest level the player may start
inline constexpr std::string_view kCurrentCar = "currentcar";        // int: roster index of the chosen car
inline constexpr std::string_view kP1 = "p1";                        // string: first player's name (two players)
inline constexpr std::string_view kP2 = "p2";                        // string: second player's name
inline constexpr std::string_view kP1Car = "p1car";                  // int: roster index of the first player's car
inline constexpr std::string_view kP2Car = "p2car";                  // int: roster index of the second player's car
inline constexpr std::string_view kSound = "sound";                  // float 0..1: sound-effect level
inline constexpr std::string_view kMusic = "music";                  // float 0..1: music level
inline constexpr std::string_view kPP = "PP";                        // int: 1 once the privacy notice is accepted
inline constexpr std::string_view kFirstTime = "firsttime";          // int: 0 until the first level start
inline constexpr std::string_view kLastTimeOpen = "LastTimeOpen";    // string: ticks of the last daily claim
inline constexpr std::string_view kCurrency = "Currency";            // int: daily-reward balance

// Our own, beside the game's: the best winning time of each level, in
// seconds, under "besttime" followed by the level number ("besttime3").
inline constexpr std::string_view kBestTimePrefix = "besttime";
// And the best medal each level has earned, an int 0 (none) to 3 (gold),
// under "medal" and the level number ("medal3"): scripts/state/medals.h.
inline constexpr std::string_view kMedalPrefix = "medal";

// The cars' ownership keys sit in their records (scripts/state/roster.h),
// beside the rest of each car.

// First-run values written lazily by the screens that first need them.
inline constexpr std::string_view kDefaultP1 = "plyr1";
inline constexpr std::string_view kDefaultP2 = "plyr2";

}  // namespace keys
