/*
 * Damages copies of a good font in memory, case by case, and checks that fontDataProblem and Font
 * refuse each for the same reason; a second test checks that the undamaged faces load and measure.
 * The helpers follow the TrueType layout from directory record to table to glyph, so a targeted
 * damage lands on a real field. They check no bounds themselves, so they need an intact font to
 * search.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/font_builtin.h"
#include "platform/ui/font_check.h"

namespace eng {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, which the size assertion in the damage
  // test catches.
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

uint32_t be16(const Bytes& d, size_t at) { return d[at] << 8 | d[at + 1]; }
uint32_t be32(const Bytes& d, size_t at) { return be16(d, at) << 16 | be16(d, at + 2); }
void put16(Bytes& d, size_t at, uint32_t v) {
  d[at] = static_cast<unsigned char>(v >> 8);
  d[at + 1] = static_cast<unsigned char>(v);
}
void put32(Bytes& d, size_t at, uint32_t v) {
  put16(d, at, v >> 16);
  put16(d, at + 2, v);
}

// The directory record of a table (tag, checksum, offset, length).
size_t record(const Bytes& d, const char* tag) {
  // The table count is at byte 4; records start at byte 12 and take 16 bytes each, so record 2
  // starts at 12 + 16 * 2 = 44.
  for (uint32_t i = 0; i < be16(d, 4); ++i)
    if (std::memcmp(&d[12 + 16 * i], tag, 4) == 0) return 12 + 16 * i;
  ADD_FAILURE() << "no " << tag;
  return 0;
}
size_t table(const Bytes& d, const char* tag) { return be32(d, record(d, tag) + 8); }

// Where glyph g's outline starts in the file (the loca format the font has).
size_t glyphAt(const Bytes& d, uint32_t g) {
  const bool longLoca = be16(d, table(d, "head") + 50) == 1;
  const size_t loca = table(d, "loca");
  // The short loca format stores offsets halved: a stored 50 means byte 100 of glyf.
  return table(d, "glyf") + (longLoca ? be32(d, loca + 4 * g) : 2 * be16(d, loca + 2 * g));
}
uint32_t glyphCount(const Bytes& d) { return be16(d, table(d, "maxp") + 4); }

// The first glyph drawn from parts (a composite glyph, such as an accented letter).
uint32_t firstComposite(const Bytes& d) {
  // Equal neighbouring offsets mean a glyph with no outline, where the bytes read would belong to
  // the next glyph, so it is skipped. A negative contour count marks a composite. Reading g + 1
  // works for the last glyph too, as loca has one entry more than there are glyphs.
  for (uint32_t g = 0; g < glyphCount(d); ++g)
    if (glyphAt(d, g + 1) > glyphAt(d, g) && static_cast<int16_t>(be16(d, glyphAt(d, g))) < 0) return g;
  ADD_FAILURE() << "no composite glyph";
  return 0;
}

// The font's first format-4 cmap subtable.
size_t cmapFormat4(const Bytes& d) {
  const size_t cmap = table(d, "cmap");
  for (uint32_t i = 0; i < be16(d, cmap + 2); ++i) {
    // Subtable offsets count from the start of cmap, not of the file, and sit 4 bytes into each
    // 8-byte record.
    const size_t sub = cmap + be32(d, cmap + 4 + 8 * i + 4);
    if (be16(d, sub) == 4) return sub;
  }
  ADD_FAILURE() << "no format 4 cmap";
  return 0;
}

Bytes garbage(size_t n, uint32_t seed) {
  Bytes b(n);
  for (auto& c : b) {
    // Unsigned arithmetic wraps, so a seed gives the same bytes on every run and a failing case
    // can be repeated.
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<unsigned char>(seed >> 24);
  }
  return b;
}

// Damaged copies of the game's font, each of which the rasteriser would
// read past its end (or, for the composite glyph, recurse in for ever): the
// check refuses each and says why; the font then lays out and draws nothing.
TEST(FontCheck, DamagedFontFilesAreRefusedBeforeTheRasteriserReadsThem) {
  const Bytes good = readFile(Font::kRegularPath);
  ASSERT_GT(good.size(), 100000u);
  ASSERT_EQ(fontDataProblem(good), "");
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
  };
  // Each damage gets an intact copy, so it must find its offsets before it breaks the tables they
  // come from. The contour count of 30000 stays below 32768: read as signed it is still positive,
  // so the glyph does not turn into a composite.
  const Case cases[] = {
      {"cut to 2000 bytes", [](Bytes& d) { d.resize(2000); }},
      {"cut inside the directory", [](Bytes& d) { d.resize(40); }},
      {"garbage", [](Bytes& d) { d = garbage(5000, 7); }},
      {"garbage after a TrueType header",
       [](Bytes& d) {
         Bytes g = garbage(d.size(), 11);
         // The first 12 bytes keep the real signature and table count, so the check gets as far as
         // the garbage directory records.
         std::copy(d.begin(), d.begin() + 12, g.begin());
         d = g;
       }},
      {"a table past the end of the file", [](Bytes& d) { put32(d, record(d, "glyf") + 12, 0x7fffffff); }},
      {"its head table moved off the end", [](Bytes& d) { put32(d, record(d, "head") + 8, d.size() - 10); }},
      {"loca running backwards",
       [](Bytes& d) {
         // Entry 40 moves 4000 bytes on in either format, since the short one counts in units of 2
         // bytes; that is meant to put it after entry 41.
         const bool longLoca = be16(d, table(d, "head") + 50) == 1;
         const size_t at = table(d, "loca") + (longLoca ? 4 : 2) * 40;
         longLoca ? put32(d, at, be32(d, at) + 4000) : put16(d, at, be16(d, at) + 2000);
       }},
      {"a glyph with more contours than bytes", [](Bytes& d) { put16(d, glyphAt(d, 36), 30000); }},
      {"a glyph's box inside out",
       [](Bytes& d) {
         // xMin becomes 2000 and xMax 10, so the box has a negative width.
         put16(d, glyphAt(d, 36) + 2, 2000);
         put16(d, glyphAt(d, 36) + 6, 10);
       }},
      {"a composite glyph containing itself",
       [](Bytes& d) {
         const uint32_t g = firstComposite(d);
         // The 10-byte glyph header is followed by the first part's 2 bytes of flags, then its
         // glyph index at byte 12.
         put16(d, glyphAt(d, g) + 12, g);
       }},
      {"fewer glyphs than the cmap names", [](Bytes& d) {
         // The count of horizontal metrics in hhea is lowered too, so that it does not exceed the
         // new glyph count and the cmap is what disagrees.
         put16(d, table(d, "maxp") + 4, 40);
         put16(d, table(d, "hhea") + 34, 40);
       }},
      {"a cmap's search numbers that lead off its table", [](Bytes& d) { put16(d, cmapFormat4(d) + 12, 0xfffe); }},
      {"a cmap subtable beyond its table", [](Bytes& d) { put32(d, table(d, "cmap") + 8, 0x00fffff0); }},
      {"the GPOS lookups pointing off the table", [](Bytes& d) { put16(d, table(d, "GPOS") + 8, 0xfff0); }},
      {"an em of zero units", [](Bytes& d) { put16(d, table(d, "head") + 18, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes d = good;
    c.damage(d);
    const std::string why = fontDataProblem(d);
    EXPECT_NE(why, "");
    Font f(d);
    EXPECT_FALSE(f.loaded());
    EXPECT_EQ(f.problem(), why);
    EXPECT_EQ(f.atlas(20.0f), nullptr);
    EXPECT_EQ(f.measure("Redline", 40.0f), 0.0f);
  }
}

// Both of the game's faces, and the one built into it, pass the check and draw.
TEST(FontCheck, TheGamesOwnFacesPass) {
  const BuiltinFont builtin = builtinFont();
  ASSERT_GT(builtin.size, 100000u);
  const std::pair<const char*, Bytes> faces[] = {{Font::kRegularPath, readFile(Font::kRegularPath)},
                                                 {Font::kBoldPath, readFile(Font::kBoldPath)},
                                                 {"built in", Bytes(builtin.data, builtin.data + builtin.size)}};
  for (const auto& [name, bytes] : faces) {
    SCOPED_TRACE(name);
    Font f(bytes);
    ASSERT_TRUE(f.loaded()) << f.problem();
    GlyphAtlas* a = f.atlas(20.0f);
    ASSERT_NE(a, nullptr);
    // A missing character shows as '?', so a different glyph proves that the face really has an R.
    EXPECT_NE(f.glyph(*a, 'R'), a->glyph('?'));
    EXPECT_GT(f.measure("Redline", 40.0f), 0.0f);
  }
}

}  // namespace
}  // namespace eng
