// libFuzzer target: a damaged copy of the game's font, laid out and drawn as
// the game draws text. The bytes are edits of the real DejaVu Sans, cut to
// its first kGlyphs glyphs (the Latin letters, digits and signs; a whole
// face is 6,000 glyphs, each checked on every input, which would make a
// million inputs take hours), so that the damage reaches every table: the first three bytes (little-endian) cut
// the file to that many bytes (0: not cut), then each four bytes change one
// byte of a table: the table's number in the directory, the offset into it
// (two bytes; the low one alone when the number's top bit is set, to hit the
// tables' headers) and the byte that is XORed in. The font must either be
// refused by the check or lay out and draw without fault.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/log.h"
#include "platform/ui/font.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace {

using Bytes = std::vector<unsigned char>;
Bytes g_font;
constexpr uint32_t kGlyphs = 400;

uint32_t be16(const Bytes& d, size_t at) { return static_cast<uint32_t>(d[at]) << 8 | d[at + 1]; }
uint32_t be32(const Bytes& d, size_t at) { return be16(d, at) << 16 | be16(d, at + 2); }
void put16(Bytes& d, size_t at, uint32_t v) {
  d[at] = static_cast<unsigned char>(v >> 8);
  d[at + 1] = static_cast<unsigned char>(v);
}
void put32(Bytes& d, size_t at, uint32_t v) {
  put16(d, at, v >> 16);
  put16(d, at + 2, v);
}
void add16(Bytes& d, uint32_t v) { d.push_back(static_cast<unsigned char>(v >> 8)), d.push_back(static_cast<unsigned char>(v)); }

size_t record(const Bytes& d, const char* tag) {
  for (uint32_t i = 0; i < be16(d, 4); ++i)
    if (std::memcmp(&d[12 + 16 * i], tag, 4) == 0) return 12 + 16 * i;
  std::abort();
}

// The face cut to its first kGlyphs glyphs: maxp and hhea count that many,
// and a new Unicode cmap (format 4, appended to the file) maps only the
// characters whose glyphs are kept. The other tables stay as they are.
Bytes cutFace(Bytes d) {
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, d.data(), 0)) std::abort();
  std::vector<std::pair<uint32_t, uint32_t>> map;  // (character, glyph), in character order
  for (uint32_t c = 1; c < 0xFFFF; ++c)
    if (uint32_t g = static_cast<uint32_t>(stbtt_FindGlyphIndex(&info, static_cast<int>(c))); g && g < kGlyphs)
      map.push_back({c, g});
  // Segments of consecutive characters with consecutive glyphs, then the end mark.
  struct Segment {
    uint32_t first, last, delta;
  };
  std::vector<Segment> segs;
  for (auto [c, g] : map) {
    if (!segs.empty() && segs.back().last + 1 == c && ((segs.back().delta + c) & 0xFFFF) == g) segs.back().last = c;
    else segs.push_back({c, c, (g - c) & 0xFFFF});
  }
  segs.push_back({0xFFFF, 0xFFFF, 1});
  const uint32_t n = static_cast<uint32_t>(segs.size());
  uint32_t power = 1, log = 0;
  while (power * 2 <= n) power *= 2, ++log;
  Bytes sub;
  add16(sub, 4), add16(sub, 16 + 8 * n), add16(sub, 0), add16(sub, 2 * n), add16(sub, 2 * power), add16(sub, log),
      add16(sub, 2 * n - 2 * power);
  for (auto& s : segs) add16(sub, s.last);
  add16(sub, 0);
  for (auto& s : segs) add16(sub, s.first);
  for (auto& s : segs) add16(sub, s.delta);
  for (size_t k = 0; k < segs.size(); ++k) add16(sub, 0);
  Bytes cmap;
  add16(cmap, 0), add16(cmap, 1), add16(cmap, 3), add16(cmap, 1), add16(cmap, 0), add16(cmap, 12);
  cmap.insert(cmap.end(), sub.begin(), sub.end());
  while (d.size() % 4) d.push_back(0);
  const size_t at = d.size();
  d.insert(d.end(), cmap.begin(), cmap.end());
  put32(d, record(d, "cmap") + 8, static_cast<uint32_t>(at));
  put32(d, record(d, "cmap") + 12, static_cast<uint32_t>(cmap.size()));
  const size_t maxp = be32(d, record(d, "maxp") + 8), hhea = be32(d, record(d, "hhea") + 8);
  put16(d, maxp + 4, kGlyphs);
  if (be16(d, hhea + 34) > kGlyphs) put16(d, hhea + 34, kGlyphs);
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::setQuiet(true);
  std::ifstream in(eng::Font::kRegularPath, std::ios::binary);
  g_font.assign(std::istreambuf_iterator<char>(in), {});
  if (g_font.size() < 12) std::abort();
  g_font = cutFace(std::move(g_font));
  // The cut face is a sound font: the check passes it, and it draws.
  eng::Font sound(g_font);
  if (!sound.loaded() || sound.measure("Redline", 40.0f) <= 0.0f) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes font = g_font;
  const size_t tables = be16(font, 4);
  size_t at = 0;
  for (; at + 4 <= size; at += 4) {
    const size_t table = (data[at] & 0x7f) % tables;
    const size_t record = 12 + 16 * table;
    const uint32_t offset = be32(g_font, record + 8), length = be32(g_font, record + 12);
    size_t into = (data[at] & 0x80) ? data[at + 1] : (static_cast<size_t>(data[at + 1]) << 8 | data[at + 2]);
    // The directory itself when the table is empty; else inside the table.
    const size_t where = length ? offset + into % length : into % (12 + 16 * tables);
    font[where] ^= data[at + 3];
  }
  if (at < size && size - at >= 3) {
    const size_t cut = data[at] | data[at + 1] << 8 | static_cast<size_t>(data[at + 2]) << 16;
    if (cut && cut < font.size()) font.resize(cut);
  }
  eng::Font f(std::move(font));
  if (!f.loaded()) return 0;
  // What a screen does with a font: lines laid out, glyphs baked at two sizes.
  static const char kText[] = "Redline WAVE fi 1234567890 AVAST Tj äéß € – \xe2\x80\x9cok\xe2\x80\x9d \xf0\x9f\x98\x80";
  f.layout(kText, 40.0f, 300.0f);
  for (float px : {11.0f, 64.0f}) {
    eng::GlyphAtlas* atlas = f.atlas(px);
    if (!atlas) std::abort();
    for (size_t i = 0; i < sizeof kText - 1;) f.glyph(*atlas, eng::nextCodepoint(kText, i));
  }
  return 0;
}
