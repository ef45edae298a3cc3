#include "platform/ui/font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/ui/font_builtin.h"
#include "platform/ui/font_check.h"

// stb's code stays private to this file.
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace eng {

// ---- UTF-8 -----------------------------------------------------------------

uint32_t nextCodepoint(std::string_view s, size_t& i) {
  constexpr uint32_t kBad = 0xFFFD;
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  if (c < 0x80) {
    ++i;
    return c;
  }
  int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || i + extra >= s.size()) {
    ++i;
    return kBad;
  }
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) {
      ++i;
      return kBad;
    }
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  i += extra + 1;
  return cp;
}

void appendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

size_t codepointCount(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++n) nextCodepoint(s, i);
  return n;
}

size_t nextBoundary(std::string_view s, size_t i) {
  if (i >= s.size()) return s.size();
  nextCodepoint(s, i);
  return i;
}

size_t prevBoundary(std::string_view s, size_t i) {
  if (i == 0) return 0;
  size_t j = i - 1;
  while (j > 0 && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80 && i - j < 4) --j;
  return j;
}

// ---- fonts -----------------------------------------------------------------

namespace {

// An atlas is made with the placeholder only and room for about this many
// glyphs; each glyph is added when first drawn, and a full atlas is baked
// again at twice the size. An atlas holds what is shown at its size and no
// more: a label that zooms bakes its own few glyphs at each size, not a font.
constexpr size_t kFirstRoom = 24;
constexpr uint32_t kFallback = '?';

// Atlas sizes in turn: 64x64, 128x64, 128x128, 256x128, ...
glm::ivec2 nextAtlasSize(glm::ivec2 s) { return s.x == s.y ? glm::ivec2(s.x * 2, s.y) : glm::ivec2(s.x, s.y * 2); }

// The first atlas size to try for `count` glyphs at px: the smallest whose
// area holds them by a generous estimate of a glyph's box, powers of two,
// at most twice as wide as tall.
glm::ivec2 firstAtlasSize(int px, size_t count) {
  const double perGlyph = (0.75 * px + 3.0) * (1.25 * px + 3.0);
  glm::ivec2 size(64, 64);
  while (static_cast<double>(size.x) * size.y < perGlyph * static_cast<double>(count) &&
         size.y < Font::kMaxAtlasSide)
    size = nextAtlasSize(size);
  return size;
}

}  // namespace

struct Font::Info {
  stbtt_fontinfo font;
};

// Keeps packing into an atlas after the first bake, for glyphs met later.
struct GlyphAtlas::Packer {
  stbtt_pack_context ctx;
  bool full = false;
  ~Packer() { stbtt_PackEnd(&ctx); }
};

const BakedGlyph* GlyphAtlas::glyph(uint32_t cp) const {
  if (auto it = glyphs.find(cp); it != glyphs.end()) return &it->second;
  if (auto it = glyphs.find(kFallback); it != glyphs.end()) return &it->second;
  return nullptr;
}

float TextLayout::width() const {
  float w = 0.0f;
  for (const TextLine& l : lines) w = std::max(w, l.width);
  return w;
}

namespace {

std::vector<unsigned char> readFontFile(const std::string& path) {
  // Read at its size: a vector grown byte by byte keeps up to twice the file.
  std::vector<unsigned char> data;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
  if (size > 0) {
    data.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(data.data()), size)) data.clear();
  }
  return data;
}

// The folder of the two faces: DRAGRACE_FONT_DIR, or where Debian installs them.
std::string fontPath(const char* installed) {
  const char* dir = std::getenv("DRAGRACE_FONT_DIR");
  if (!dir || !*dir) return installed;
  return std::string(dir) + "/" + std::filesystem::path(installed).filename().string();
}

// A face from its file; when the file is missing or damaged, the other face
// stands in, else the one built into the program. Said once, on stderr.
std::unique_ptr<Font> openFace(const char* path, const char* otherPath) {
  const std::string mine = fontPath(path), other = fontPath(otherPath);
  auto font = std::make_unique<Font>(readFontFile(mine));
  if (font->loaded()) return font;
  const std::string why = "font " + mine + " cannot be used (" + font->problem() + ")";
  auto stand = std::make_unique<Font>(readFontFile(other));
  std::string instead = other;
  if (!stand->loaded()) {
    const BuiltinFont b = builtinFont();
    stand = std::make_unique<Font>(std::vector<unsigned char>(b.data, b.data + b.size));
    instead = "the face built into the game";
  }
  if (!stand->loaded()) {
    Log::error(why + " and no other face can stand in; its text will not show (is fonts-dejavu-core installed?)");
    return font;
  }
  Log::error(why + "; its text is drawn with " + instead + " instead");
  return stand;
}

}  // namespace

Font& Font::regular() {
  static Font& f = *openFace(kRegularPath, kBoldPath).release();
  return f;
}

Font& Font::bold() {
  static Font& f = *openFace(kBoldPath, kRegularPath).release();
  return f;
}

Font::Font(const std::string& path) : Font(readFontFile(path)) {
  if (!loaded()) Log::error("font " + path + " could not be read (" + problem_ + "); its text will not show");
}

Font::Font(std::vector<unsigned char> data) : data_(std::move(data)) {
  // The rasteriser trusts the file: it gets only a font that passed the check.
  problem_ = data_.empty() ? "missing or empty" : fontDataProblem(data_);
  auto info = std::make_unique<Info>();
  if (problem_.empty() && !stbtt_InitFont(&info->font, data_.data(), 0)) problem_ = "the rasteriser refused it";
  if (!problem_.empty()) {
    data_.clear();
    return;
  }
  info_ = std::move(info);
  unitsPerEm_ = 1.0f / stbtt_ScaleForMappingEmToPixels(&info_->font, 1.0f);
  stbtt_GetFontVMetrics(&info_->font, &ascentUnits_, &descentUnits_, &lineGapUnits_);
}

Font::~Font() = default;

float Font::ascent(float size) const { return static_cast<float>(ascentUnits_) * size / unitsPerEm_; }
float Font::descent(float size) const { return static_cast<float>(-descentUnits_) * size / unitsPerEm_; }
float Font::lineHeight(float size) const {
  return static_cast<float>(ascentUnits_ - descentUnits_ + lineGapUnits_) * size / unitsPerEm_;
}

namespace {
Font::MissingGlyphHook gMissingGlyphHook = nullptr;
int gDataGeneration = 0;
}  // namespace

void Font::setMissingGlyphHook(MissingGlyphHook hook) { gMissingGlyphHook = hook; }
int Font::dataGeneration() { return gDataGeneration; }

bool Font::replaceData(std::vector<unsigned char> data) {
  Font fresh(std::move(data));
  if (!fresh.loaded()) return false;
  // The rasteriser's state points into the data: both move together.
  data_.swap(fresh.data_);
  info_.swap(fresh.info_);
  problem_.clear();
  unitsPerEm_ = fresh.unitsPerEm_;
  ascentUnits_ = fresh.ascentUnits_;
  descentUnits_ = fresh.descentUnits_;
  lineGapUnits_ = fresh.lineGapUnits_;
  glyphCache_.clear();
  atlases_.clear();
  ++gDataGeneration;
  return true;
}

int Font::glyphIndex(uint32_t cp) const {
  auto it = glyphCache_.find(cp);
  if (it == glyphCache_.end()) {
    int g = info_ ? stbtt_FindGlyphIndex(&info_->font, static_cast<int>(cp)) : 0;
    if (g == 0 && info_ && cp > ' ' && gMissingGlyphHook) gMissingGlyphHook(cp);
    int adv = 0, lsb = 0;
    if (info_) stbtt_GetGlyphHMetrics(&info_->font, g, &adv, &lsb);
    it = glyphCache_.emplace(cp, std::make_pair(g, adv)).first;
  }
  return it->second.first;
}

float Font::advance(uint32_t cp, float size) const {
  if (!info_) return 0.0f;
  glyphIndex(cp);
  return static_cast<float>(glyphCache_[cp].second) * size / unitsPerEm_;
}

float Font::kerning(uint32_t a, uint32_t b, float size) const {
  if (!info_) return 0.0f;
  int ga = glyphIndex(a), gb = glyphIndex(b);
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&info_->font, ga, gb)) * size / unitsPerEm_;
}

float Font::measure(std::string_view s, float size) const {
  float pen = 0.0f;
  uint32_t prev = 0;
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = nextCodepoint(s, i);
    if (cp == '\n' || cp == '\r') continue;
    if (cp != ' ' && glyphIndex(cp) == 0) cp = kFallback;
    if (prev) pen += kerning(prev, cp, size);
    pen += advance(cp, size);
    prev = cp;
  }
  return pen;
}

TextLayout Font::layout(std::string_view s, float size, float maxWidth, float lineSpacing) const {
  TextLayout out;
  out.size = size;
  out.ascent = ascent(size);
  out.lineHeight = lineHeight(size) * lineSpacing;
  if (!info_) return out;
  constexpr float kFitSlack = 0.01f;  // a line that fits exactly is not broken by rounding

  TextLine line;
  std::vector<size_t> bytes;  // byte offset of each glyph of the line
  float pen = 0.0f;
  uint32_t prev = 0;
  int lastSpace = -1;
  auto finish = [&](size_t end) {
    line.end = end;
    line.width = pen;
    out.lines.push_back(std::move(line));
    line = TextLine{};
    bytes.clear();
    pen = 0.0f;
    prev = 0;
    lastSpace = -1;
  };
  for (size_t i = 0; i < s.size();) {
    const size_t at = i;
    uint32_t cp = nextCodepoint(s, i);
    if (cp == '\n') {
      finish(at);
      line.begin = i;
      continue;
    }
    if (cp == '\r') continue;
    if (cp != ' ' && glyphIndex(cp) == 0) cp = kFallback;
    float adv = advance(cp, size);
    if (maxWidth > 0.0f && cp != ' ' && !line.codepoints.empty() &&
        pen + (prev ? kerning(prev, cp, size) : 0.0f) + adv > maxWidth + kFitSlack) {
      if (lastSpace >= 0) {
        // Break at the last space: it is dropped, the rest moves down.
        TextLine rest;
        size_t from = static_cast<size_t>(lastSpace) + 1;
        rest.begin = from < bytes.size() ? bytes[from] : at;
        float shift = from < line.x.size() ? line.x[from] : pen;
        std::vector<size_t> restBytes(bytes.begin() + from, bytes.end());
        for (size_t k = from; k < line.codepoints.size(); ++k) {
          rest.codepoints.push_back(line.codepoints[k]);
          rest.x.push_back(line.x[k] - shift);
        }
        float restPen = pen - shift;
        size_t spaceByte = bytes[lastSpace];
        pen = line.x[lastSpace];
        line.codepoints.resize(lastSpace);
        line.x.resize(lastSpace);
        finish(spaceByte);
        line = std::move(rest);
        bytes = std::move(restBytes);
        pen = restPen;
        prev = line.codepoints.empty() ? 0 : line.codepoints.back();
      } else {
        finish(at);
        line.begin = at;
      }
    }
    if (prev) pen += kerning(prev, cp, size);
    if (cp == ' ') lastSpace = static_cast<int>(line.codepoints.size());
    line.codepoints.push_back(cp);
    line.x.push_back(pen);
    bytes.push_back(at);
    pen += adv;
    prev = cp;
  }
  finish(s.size());
  return out;
}

int Font::bakedSizeFor(float px) {
  int p = std::max(1, static_cast<int>(std::lround(px)));
  if (p <= 40) return p;                      // every size: crisp where most text is
  if (p <= 72) return (p + 2) / 4 * 4;        // within 3 %
  return std::min(kMaxBakedSize, (p + 4) / 8 * 8);
}

bool Font::packInto(GlyphAtlas& atlas, const std::vector<int>& cps, glm::ivec2 size, bool evenIfShort) const {
  auto texture = Texture::make(size.x, size.y, Texture::Format::Alpha8);
  auto packer = std::make_shared<GlyphAtlas::Packer>();
  stbtt_PackBegin(&packer->ctx, texture->pixels().data(), size.x, size.y, 0, 1, nullptr);
  stbtt_PackSetOversampling(&packer->ctx, 1, 1);
  std::vector<stbtt_packedchar> packed(cps.size());
  stbtt_pack_range range{};
  range.font_size = STBTT_POINT_SIZE(static_cast<float>(atlas.pixelSize));
  range.array_of_unicode_codepoints = const_cast<int*>(cps.data());
  range.num_chars = static_cast<int>(cps.size());
  range.chardata_for_range = packed.data();
  if (!stbtt_PackFontRanges(&packer->ctx, data_.data(), 0, &range, 1) && !evenIfShort) return false;
  // Entries are overwritten, not made anew: a glyph found earlier stays valid.
  for (size_t k = 0; k < cps.size(); ++k) {
    const auto& p = packed[k];
    atlas.glyphs[static_cast<uint32_t>(cps[k])] = BakedGlyph{p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xoff2, p.yoff2};
  }
  texture->touch();
  atlas.texture = std::move(texture);
  atlas.packer = std::move(packer);
  return true;
}

std::unique_ptr<GlyphAtlas> Font::bake(int px) const {
  auto atlas = std::make_unique<GlyphAtlas>();
  atlas->pixelSize = px;
  const std::vector<int> cps{static_cast<int>(kFallback)};
  for (glm::ivec2 size = firstAtlasSize(px, kFirstRoom);; size = nextAtlasSize(size))
    if (packInto(*atlas, cps, size, size.y >= kMaxAtlasSide)) return atlas;
}

bool Font::grow(GlyphAtlas& a, uint32_t cp) const {
  std::vector<int> cps;
  cps.reserve(a.glyphs.size() + 1);
  for (const auto& [c, g] : a.glyphs) cps.push_back(static_cast<int>(c));
  cps.push_back(static_cast<int>(cp));
  std::sort(cps.begin(), cps.end());
  glm::ivec2 size(a.texture->width(), a.texture->height());
  while (size.y < kMaxAtlasSide) {
    size = nextAtlasSize(size);
    if (packInto(a, cps, size, false)) return true;
  }
  return false;
}

GlyphAtlas* Font::atlas(float pixelsPerEm) {
  if (!info_) return nullptr;
  const int px = bakedSizeFor(pixelsPerEm);
  for (auto& a : atlases_)
    if (a->pixelSize == px) {
      a->lastUse = ++useCounter_;
      return a.get();
    }
  if (atlases_.size() >= kMaxAtlases) {
    auto oldest = std::min_element(atlases_.begin(), atlases_.end(),
                                   [](auto& a, auto& b) { return a->lastUse < b->lastUse; });
    atlases_.erase(oldest);
  }
  atlases_.push_back(bake(px));
  atlases_.back()->lastUse = ++useCounter_;
  return atlases_.back().get();
}

const BakedGlyph* Font::glyph(GlyphAtlas& a, uint32_t cp) {
  if (auto it = a.glyphs.find(cp); it != a.glyphs.end()) return &it->second;
  if (info_ && glyphIndex(cp) != 0 && a.packer && !a.packer->full) {
    stbtt_packedchar p{};
    stbtt_pack_range range{};
    int c = static_cast<int>(cp);
    range.font_size = STBTT_POINT_SIZE(static_cast<float>(a.pixelSize));
    range.array_of_unicode_codepoints = &c;
    range.num_chars = 1;
    range.chardata_for_range = &p;
    if (stbtt_PackFontRanges(&a.packer->ctx, data_.data(), 0, &range, 1)) {
      a.texture->touch();
      return &(a.glyphs[cp] = BakedGlyph{p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xoff2, p.yoff2});
    }
    // No room left: the atlas is baked again, larger, with this glyph too.
    if (grow(a, cp)) return &a.glyphs[cp];
    a.packer->full = true;  // at the largest size: such glyphs show as '?' here
  }
  return a.glyph(kFallback);
}

}  // namespace eng
