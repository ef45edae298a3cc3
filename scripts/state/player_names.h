#pragma once
// The two players' names as the game shows them. The menu's name fields take
// up to kNameLimit letters; a stored name longer than that (an old or edited
// store) is shown cut to the limit wherever it appears, as the field would
// have cut it, so no screen is laid out for more.
#include <string>
#include <string_view>

namespace names {

inline constexpr int kNameLimit = 10;  // letters in a player's name

// The first kNameLimit letters (whole UTF-8 characters) of a name.
std::string cut(std::string_view name);
// The name stored under "p1" or "p2" ("" when missing), cut.
std::string shown(std::string_view key);

}  // namespace names
