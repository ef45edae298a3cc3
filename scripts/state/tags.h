#pragma once
// Scene tags and fixed object names the behaviours look up. A tag check on a
// collider looks at the tag of the collider's root object.
#include <string_view>

namespace tags {

inline constexpr std::string_view kPlayer = "Player";      // the player's car (first player's in two-player)
inline constexpr std::string_view kOpponent = "Opponent";  // the single-player opponent's car
inline constexpr std::string_view kPlayer1 = "player1";    // the second player's car
inline constexpr std::string_view kMainCamera = "MainCamera";
inline constexpr std::string_view kMusic = "music";        // the persistent music object
inline constexpr std::string_view kDriver = "driver";      // the player's driver figure
inline constexpr std::string_view kDriver1 = "driver1";    // the second player's driver figure
inline constexpr std::string_view kEff = "eff";            // the booster effect object

// Fixed object names.
inline constexpr std::string_view kCarHiddenChild = "GameObject";  // direct child of a car root, hidden at the finish
inline constexpr std::string_view kTouchHandler = "TouchHandler";  // the touch dispatcher's own object

}  // namespace tags
