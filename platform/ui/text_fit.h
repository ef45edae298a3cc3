#pragma once
// One line of text fitted to a width, as a player's name on its label: drawn
// at its own size when it fits, else at a smaller size down to a floor, and
// past the floor cut with an ellipsis at the floor size. Shrinking first
// keeps the whole name while it can still be read; the floor is where a
// smaller name would stop being readable, so from there on letters go.
#include <string>
#include <string_view>

namespace eng {

class Font;

struct FittedLine {
  std::string text;
  float size = 0.0f;
};

inline constexpr const char* kEllipsis = "\u2026";

// Sizes and width in the same units (em size and reference pixels for
// labels, metres for world labels: a line's width is in proportion to its
// size). A width of 0 or less fits anything.
FittedLine fitLine(const Font& font, std::string_view text, float size, float minSize, float width);

}  // namespace eng
