#include "platform/ui/text_fit.h"

#include <algorithm>
#include <vector>

#include "platform/ui/font.h"

namespace eng {

FittedLine fitLine(const Font& font, std::string_view text, float size, float minSize, float width) {
  FittedLine out{std::string(text), size};
  if (width <= 0.0f || text.empty()) return out;
  const float full = font.measure(text, size);
  if (full <= width) return out;
  // A line's width is in proportion to its size.
  const float floor = std::min(size, std::max(minSize, 0.0f));
  out.size = std::max(floor, size * width / full);
  if (font.measure(text, out.size) <= width) return out;

  // Cut at the floor: the longest start of the text that fits with the
  // ellipsis after it (spaces before the ellipsis go too).
  out.size = floor;
  std::vector<size_t> ends;  // byte offset after each codepoint
  for (size_t i = 0; i < text.size();) {
    nextCodepoint(text, i);
    ends.push_back(i);
  }
  auto cut = [&](size_t letters) {
    std::string s(text.substr(0, letters ? ends[letters - 1] : 0));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s + kEllipsis;
  };
  size_t lo = 0, hi = ends.size();  // cut(lo) fits or lo is 0; cut(hi) does not
  while (hi - lo > 1) {
    const size_t mid = (lo + hi) / 2;
    if (font.measure(cut(mid), floor) <= width) lo = mid;
    else hi = mid;
  }
  out.text = cut(lo);
  return out;
}

}  // namespace eng
