#pragma once
// Checks a TrueType file before stb_truetype reads it. The rasteriser trusts
// every offset and count in the file (its own notes say not to give it
// untrusted fonts), so a truncated or damaged font file would read past its
// end or recurse for ever on the first glyph drawn. The check walks every
// table the rasteriser reads (the table directory, head, maxp, hhea, hmtx,
// the Unicode cmaps, loca, glyf with each glyph's outline and components,
// kern and the GPOS pair adjustments) and keeps each read inside its table.
#include <string>
#include <vector>

namespace eng {

// "" when the rasteriser can use the font; otherwise what is wrong with it.
std::string fontDataProblem(const std::vector<unsigned char>& data);

}  // namespace eng
