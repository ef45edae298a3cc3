#pragma once
// Fonts: DejaVu Sans (regular and bold) through stb_truetype. Text is laid out
// from the font's own metrics at any size; glyph pictures come from atlases
// baked at the pixel size they are drawn at, so text stays crisp on a phone.
//
// Sizes are em sizes ("fontSize 40" is a 40-unit em, as in the scene data).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/texture.h"

namespace eng {

// One laid-out line: a byte range of the text and the glyphs' pen positions.
struct TextLine {
  size_t begin = 0, end = 0;  // bytes of the source text (no trailing break)
  float width = 0.0f;
  std::vector<uint32_t> codepoints;
  std::vector<float> x;  // pen position of each glyph from the line's start
};

struct TextLayout {
  std::vector<TextLine> lines;
  float size = 0.0f;        // em size
  float ascent = 0.0f;      // above the baseline, positive
  float lineHeight = 0.0f;  // baseline to baseline
  float height() const { return lineHeight * static_cast<float>(lines.size()); }
  float width() const;
};

// A glyph picture in an atlas: its box in atlas pixels and where it sits
// relative to the pen on the baseline (y down, baked pixels).
struct BakedGlyph {
  uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float xoff = 0, yoff = 0, xoff2 = 0, yoff2 = 0;
};

struct GlyphAtlas {
  struct Packer;  // stb's packing state, kept to add glyphs later
  int pixelSize = 0;   // em size baked
  TexturePtr texture;  // Alpha8
  std::unordered_map<uint32_t, BakedGlyph> glyphs;
  std::shared_ptr<Packer> packer;
  uint64_t lastUse = 0;
  const BakedGlyph* glyph(uint32_t codepoint) const;  // the fallback glyph when missing
};

class Font {
 public:
  static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  static constexpr int kMaxBakedSize = 128;  // larger text scales the 128 px pictures up
  static constexpr size_t kMaxAtlases = 24;  // per font; the least recently used goes first
  static constexpr int kMaxAtlasSide = 4096;  // an atlas grows up to this many pixels a side

  // The process's fonts, loaded on first use (from DRAGRACE_FONT_DIR when it
  // is set). A font file that is missing or damaged is reported once and the
  // other face stands in for it, or the face built into the game; only if
  // none can be used does that font lay out and draw nothing.
  static Font& regular();
  static Font& bold();
  static Font& get(bool isBold) { return isBold ? bold() : regular(); }

  explicit Font(const std::string& path);  // reports a file it cannot use
  // A font from the file's bytes, checked before the rasteriser reads them.
  explicit Font(std::vector<unsigned char> data);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool loaded() const { return info_ != nullptr; }
  const std::string& problem() const { return problem_; }  // why it did not load
  // Metrics at an em size.
  float ascent(float size) const;
  float descent(float size) const;  // below the baseline, positive
  float lineHeight(float size) const;
  float advance(uint32_t codepoint, float size) const;
  float kerning(uint32_t a, uint32_t b, float size) const;
  float measure(std::string_view utf8, float size) const;  // one line, breaks ignored

  // Lines broken at '\n', and at spaces where a line would pass maxWidth
  // (maxWidth <= 0: no wrapping); a word longer than a line is broken
  // between letters.
  TextLayout layout(std::string_view utf8, float size, float maxWidth, float lineSpacing = 1.0f) const;

  // The atlas to draw at this many pixels per em (rounded to a size the
  // cache keeps; see bakedSizeFor).
  GlyphAtlas* atlas(float pixelsPerEm);
  // A glyph's picture, added to the atlas when first asked for; '?' for a
  // glyph the font lacks or that no longer fits. An atlas that is full is
  // baked again at twice the size (new picture, glyphs moved): read the
  // atlas's texture and size after this call, not before.
  const BakedGlyph* glyph(GlyphAtlas& atlas, uint32_t codepoint);
  static int bakedSizeFor(float pixelsPerEm);
  size_t atlasCount() const { return atlases_.size(); }

  // Told once per character that a font has no glyph for (a name typed in
  // another script): the browser build, whose fonts are cut down to the
  // game's own characters, then fetches the whole ones.
  using MissingGlyphHook = void (*)(uint32_t codepoint);
  static void setMissingGlyphHook(MissingGlyphHook hook);
  // The same face from other data (the whole font for a cut one): glyphs and
  // pictures are made again as they are next asked for. False, the font
  // unchanged, when the data does not pass the check.
  bool replaceData(std::vector<unsigned char> data);
  // Counts the replacements of any font's data: a layout kept from before
  // (a label's) is made again.
  static int dataGeneration();

 private:
  struct Info;
  int glyphIndex(uint32_t codepoint) const;
  std::unique_ptr<GlyphAtlas> bake(int pixelSize) const;
  // Packs cps into a new picture of this size for the atlas; false (atlas
  // untouched) when they do not all fit, unless evenIfShort.
  bool packInto(GlyphAtlas& atlas, const std::vector<int>& cps, glm::ivec2 size, bool evenIfShort) const;
  // Bakes the atlas again, larger, with cp added; false at the largest size.
  bool grow(GlyphAtlas& atlas, uint32_t cp) const;

  std::vector<unsigned char> data_;
  std::string problem_;
  std::unique_ptr<Info> info_;
  float unitsPerEm_ = 1.0f;
  int ascentUnits_ = 0, descentUnits_ = 0, lineGapUnits_ = 0;
  mutable std::unordered_map<uint32_t, std::pair<int, int>> glyphCache_;  // codepoint -> (glyph, advance)
  std::vector<std::unique_ptr<GlyphAtlas>> atlases_;
  uint64_t useCounter_ = 0;
};

// UTF-8 helpers (bad bytes read as U+FFFD, one byte each).
uint32_t nextCodepoint(std::string_view s, size_t& i);
void appendUtf8(std::string& out, uint32_t codepoint);
size_t codepointCount(std::string_view s);
// Byte offset of the codepoint before / after byte offset i.
size_t prevBoundary(std::string_view s, size_t i);
size_t nextBoundary(std::string_view s, size_t i);

}  // namespace eng
