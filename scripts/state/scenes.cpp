#include "scripts/state/scenes.h"

#include <charconv>

namespace scenes {

int levelNumber(std::string_view sceneName) {
  constexpr std::string_view kPrefix = "level";
  if (!sceneName.starts_with(kPrefix)) return 0;
  std::string_view digits = sceneName.substr(kPrefix.size());
  if (digits.empty() || digits.front() == '0') return 0;  // "level01" is not a level
  int k = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
  if (ec != std::errc() || end != digits.data() + digits.size()) return 0;
  return k >= 1 && k <= kLevelCount ? k : 0;
}

}  // namespace scenes
