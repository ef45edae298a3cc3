// libFuzzer target: a damaged copy of the game's font, laid out and drawn as
// the game draws text. The bytes are edits of the real DejaVu Sans, so that
// the damage reaches every table: the first three bytes (little-endian) cut
// the file to that many bytes (0: not cut), then each four bytes change one
// byte of a table: the table's number in the directory, the offset into it
// (two bytes; the low one alone when the number's top bit is set, to hit the
// tables' headers) and the byte that is XORed in. The font must either be
// refused by the check or lay out and draw without fault.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/log.h"
#include "platform/ui/font.h"

namespace {

std::vector<unsigned char> g_font;

uint32_t be32(const std::vector<unsigned char>& d, size_t at) {
  return static_cast<uint32_t>(d[at]) << 24 | d[at + 1] << 16 | d[at + 2] << 8 | d[at + 3];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Log::setQuiet(true);
  std::ifstream in(eng::Font::kRegularPath, std::ios::binary);
  g_font.assign(std::istreambuf_iterator<char>(in), {});
  if (g_font.size() < 12) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<unsigned char> font = g_font;
  const size_t tables = static_cast<size_t>(font[4]) << 8 | font[5];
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
