#pragma once
// One stored preference: the type a key was last written with decides which
// reads see it, so the value keeps its type.
#include <string>
#include <variant>

namespace eng {

using PrefValue = std::variant<int, float, std::string>;

}  // namespace eng
