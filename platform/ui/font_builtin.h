#pragma once
// The face built into the program: DejaVu Sans as the build machine had it,
// for text to show when the installed font files are missing or damaged.
// Empty where nothing is built in (the browser build loads its fonts with
// the page).
#include <cstddef>

namespace eng {

struct BuiltinFont {
  const unsigned char* data = nullptr;
  size_t size = 0;
};
BuiltinFont builtinFont();

}  // namespace eng
