// The browser build's fonts, cut down by web/tools/subset_font.mjs, draw
// every character they keep exactly as the whole fonts do: the same glyph,
// outline, advance and kerning against every other kept character, and
// they pass the game's own check of a font file.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/font_check.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct Face {
  const char* name;
};
void PrintTo(const Face& face, std::ostream* os) { *os << face.name; }

class CutFont : public ::testing::TestWithParam<Face> {
 protected:
  void SetUp() override {
    whole = readFile(std::string(DRAGRACE_WHOLE_FONT_DIR) + "/" + GetParam().name);
    cut = readFile(std::string(DRAGRACE_CUT_FONT_DIR) + "/" + GetParam().name);
    ASSERT_FALSE(whole.empty());
    ASSERT_FALSE(cut.empty());
    ASSERT_TRUE(stbtt_InitFont(&wholeInfo, whole.data(), 0));
    ASSERT_TRUE(stbtt_InitFont(&cutInfo, cut.data(), 0));
    for (int c = 0; c < 0x20000; c++)
      if (stbtt_FindGlyphIndex(&cutInfo, c)) kept.push_back(c);
  }
  Bytes whole, cut;
  stbtt_fontinfo wholeInfo{}, cutInfo{};
  std::vector<int> kept;
};

TEST_P(CutFont, PassesTheGamesFontCheck) { EXPECT_EQ(eng::fontDataProblem(cut), ""); }

TEST_P(CutFont, KeepsTheLettersNamesNeed) {
  for (int c = 0x20; c <= 0x17f; c++) {
    if (c > 0x7e && c < 0xa0) continue;
    if (stbtt_FindGlyphIndex(&wholeInfo, c)) EXPECT_NE(stbtt_FindGlyphIndex(&cutInfo, c), 0) << "U+" << std::hex << c;
  }
  EXPECT_LT(kept.size(), 1000u) << "the cut font keeps most of the whole one";
}

TEST_P(CutFont, DrawsEveryKeptCharacterAsTheWholeFont) {
  int a[3], b[3];
  stbtt_GetFontVMetrics(&wholeInfo, &a[0], &a[1], &a[2]);
  stbtt_GetFontVMetrics(&cutInfo, &b[0], &b[1], &b[2]);
  EXPECT_EQ(std::vector<int>(a, a + 3), std::vector<int>(b, b + 3));
  for (int c : kept) {
    const int g = stbtt_FindGlyphIndex(&wholeInfo, c);
    ASSERT_EQ(stbtt_FindGlyphIndex(&cutInfo, c), g) << "U+" << std::hex << c;
    int advance[2], bearing[2];
    stbtt_GetGlyphHMetrics(&wholeInfo, g, &advance[0], &bearing[0]);
    stbtt_GetGlyphHMetrics(&cutInfo, g, &advance[1], &bearing[1]);
    EXPECT_EQ(advance[0], advance[1]) << "U+" << std::hex << c;
    EXPECT_EQ(bearing[0], bearing[1]) << "U+" << std::hex << c;
    for (float px : {13.0f, 40.0f}) {
      const float scale = stbtt_ScaleForMappingEmToPixels(&wholeInfo, px);
      int w[2], h[2], x[2], y[2];
      unsigned char* one = stbtt_GetGlyphBitmap(&wholeInfo, scale, scale, g, &w[0], &h[0], &x[0], &y[0]);
      unsigned char* two = stbtt_GetGlyphBitmap(&cutInfo, scale, scale, g, &w[1], &h[1], &x[1], &y[1]);
      EXPECT_TRUE(w[0] == w[1] && h[0] == h[1] && x[0] == x[1] && y[0] == y[1] &&
                  (w[0] * h[0] == 0 || std::memcmp(one, two, static_cast<size_t>(w[0] * h[0])) == 0))
          << "U+" << std::hex << c << " at " << std::dec << px << " px";
      stbtt_FreeBitmap(one, nullptr);
      stbtt_FreeBitmap(two, nullptr);
    }
  }
}

TEST_P(CutFont, KernsEveryPairAsTheWholeFont) {
  int kerned = 0, different = 0;
  for (int left : kept)
    for (int right : kept) {
      const int k = stbtt_GetCodepointKernAdvance(&wholeInfo, left, right);
      kerned += k != 0;
      different += k != stbtt_GetCodepointKernAdvance(&cutInfo, left, right);
    }
  EXPECT_GT(kerned, 100) << "no kerning to compare";
  EXPECT_EQ(different, 0);
}

INSTANTIATE_TEST_SUITE_P(Faces, CutFont, ::testing::Values(Face{"DejaVuSans.ttf"}, Face{"DejaVuSans-Bold.ttf"}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           return n.substr(0, n.find('.')) == "DejaVuSans" ? std::string("Regular") : std::string("Bold");
                         });

}  // namespace
