#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/draw2d.h"
#include "platform/ui/font.h"
#include "platform/ui/label3d.h"
#include "platform/ui/text_fit.h"
#include "platform/ui/tests/ui_fixture.h"

namespace eng::testing {
namespace {

// The bounding box (left, top, right, bottom) of everything drawn.
glm::vec4 inkBox(const Draw2D& d) {
  glm::vec4 b{1e9f, 1e9f, -1e9f, -1e9f};
  for (auto& v : d.vertices()) {
    b.x = std::min(b.x, v.position.x);
    b.y = std::min(b.y, v.position.y);
    b.z = std::max(b.z, v.position.x);
    b.w = std::max(b.w, v.position.y);
  }
  return b;
}

std::vector<std::string> lines(std::string_view text, const TextLayout& l) {
  std::vector<std::string> out;
  for (auto& line : l.lines) out.emplace_back(text.substr(line.begin, line.end - line.begin));
  return out;
}

TEST(Font, LinesBreakAtNewlinesAndAtSpacesThatWouldOverflow) {
  Font& f = Font::regular();
  ASSERT_TRUE(f.loaded());
  const float size = 40.0f;
  const float word = f.measure("Reward", size);
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"Get\nReward !", 0.0f, {"Get", "Reward !"}},
      {"Get Reward", 0.0f, {"Get Reward"}},
      {"Get Reward", word * 1.2f, {"Get", "Reward"}},  // the space at the break is dropped
      {"Get Reward", f.measure("Get Reward", size), {"Get Reward"}},  // fits exactly
      {"Reward", f.measure("Rew", size) + 0.5f, {"Rew", "ard"}},  // a word longer than a line breaks between letters
      {"", 100.0f, {""}},
      {"a\n\nb", 0.0f, {"a", "", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextLayout l = f.layout(c.text, size, c.width);
    EXPECT_EQ(lines(c.text, l), c.lines);
    if (c.width > 0.0f) {
      for (auto& line : l.lines) EXPECT_LE(line.width, c.width + 0.01f);
    }
  }
}

TEST(Font, BakedSizesAreExactWhereTextIsSmallAndSharedAbove) {
  EXPECT_EQ(Font::bakedSizeFor(13.4f), 13);
  EXPECT_EQ(Font::bakedSizeFor(40.0f), 40);
  EXPECT_EQ(Font::bakedSizeFor(49.0f), 48);
  EXPECT_EQ(Font::bakedSizeFor(90.0f), 88);
  EXPECT_EQ(Font::bakedSizeFor(700.0f), Font::kMaxBakedSize);
  Font& f = Font::bold();
  GlyphAtlas* a = f.atlas(26.0f);
  size_t n = f.atlasCount();
  EXPECT_EQ(f.atlas(26.2f), a);
  EXPECT_EQ(f.atlasCount(), n);
  // A glyph is added when first asked for.
  EXPECT_EQ(a->glyphs.count(0x416), 0u);  // Cyrillic capital Zhe
  const BakedGlyph* zhe = f.glyph(*a, 0x416);
  ASSERT_NE(zhe, nullptr);
  EXPECT_EQ(a->glyphs.count(0x416), 1u);
  const BakedGlyph* capitalA = f.glyph(*a, 'A');
  ASSERT_NE(capitalA, nullptr);
  EXPECT_GT(capitalA->x1, capitalA->x0);
  EXPECT_NE(capitalA, a->glyph('?'));
}

// Letters of several alphabets, all in DejaVu Sans: far more than an atlas
// first has room for.
std::vector<uint32_t> manyLetters() {
  std::vector<uint32_t> cps;
  for (uint32_t c = 0xC0; c <= 0x17F; ++c) cps.push_back(c);  // Latin-1 letters, Latin Extended-A
  for (uint32_t c = 0x391; c <= 0x3C9; ++c)
    if (c != 0x3A2) cps.push_back(c);                          // Greek
  for (uint32_t c = 0x410; c <= 0x44F; ++c) cps.push_back(c);  // Cyrillic
  return cps;
}

int inkIn(const GlyphAtlas& a, const BakedGlyph& g) {
  int ink = 0;
  for (int y = g.y0; y < g.y1; ++y)
    for (int x = g.x0; x < g.x1; ++x) ink += a.texture->pixels()[static_cast<size_t>(y) * a.texture->width() + x];
  return ink;
}

// An atlas starts with room for a few glyphs; once full it is baked again,
// larger, with every glyph it held: no letter turns into '?', and a glyph
// looked up before the move reads its new place.
TEST(Font, AFullAtlasGrowsAndKeepsEveryGlyph) {
  Font f(Font::kRegularPath);
  ASSERT_TRUE(f.loaded());
  GlyphAtlas* a = f.atlas(12.0f);
  ASSERT_NE(a, nullptr);
  const int firstArea = a->texture->width() * a->texture->height();
  const BakedGlyph* capitalA = f.glyph(*a, 'A');
  const BakedGlyph* placeholder = f.glyph(*a, '?');
  for (uint32_t cp : manyLetters()) {
    SCOPED_TRACE(cp);
    const BakedGlyph* g = f.glyph(*a, cp);
    ASSERT_NE(g, placeholder);
    EXPECT_EQ(g, &a->glyphs.at(cp));
  }
  EXPECT_GT(a->texture->width() * a->texture->height(), firstArea);
  EXPECT_EQ(capitalA, &a->glyphs.at('A'));
  EXPECT_GT(inkIn(*a, *capitalA), 0);
  for (uint32_t cp : manyLetters()) EXPECT_GT(inkIn(*a, a->glyphs.at(cp)), 0) << cp;
  EXPECT_EQ(f.atlasCount(), 1u);
}

// A name of characters the font does not have (Chinese, a private-use sign)
// still takes room on screen: each shows as the placeholder '?', never as
// nothing, so a label of them is not blank.
TEST(Font, CharactersTheFontLacksTakeThePlaceholdersRoom) {
  Font& f = Font::regular();
  ASSERT_TRUE(f.loaded());
  const float size = 40.0f;
  const float mark = f.measure("?", size);
  ASSERT_GT(mark, 0.0f);
  for (const char* missing : {"\xE4\xB8\xAD", "\xEE\x80\x80"}) {  // U+4E2D, U+E000
    SCOPED_TRACE(missing);
    EXPECT_FLOAT_EQ(f.measure(missing, size), mark);
  }
  EXPECT_GT(f.measure("A", size), 0.0f);
  EXPECT_NE(f.measure("A", size), mark);  // a glyph the font has keeps its own width
}

// A character the font lacks is told once (the browser then fetches the whole
// fonts); one it has, a space or a line break never.
TEST(Font, ACharacterTheFontLacksIsToldOnce) {
  static std::vector<uint32_t> told;
  told.clear();
  Font f(Font::kRegularPath);
  ASSERT_TRUE(f.loaded());
  Font::setMissingGlyphHook([](uint32_t cp) { told.push_back(cp); });
  f.measure("A \n\xE4\xB8\xADb\xE4\xB8\xAD", 30.0f);  // U+4E2D twice
  f.layout("\xE4\xB8\xAD\xEE\x80\x80", 30.0f, 0.0f);      // again, and U+E000
  Font::setMissingGlyphHook(nullptr);
  EXPECT_EQ(told, (std::vector<uint32_t>{0x4E2D, 0xE000}));
}

// Other data for the same font object (the whole font for a cut one): its
// metrics and glyphs from then on, its old pictures dropped; data that does
// not pass the check leaves it as it was.
TEST(Font, ReplacedDataTakesOverAndBadDataIsRefused) {
  auto read = [](const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
  };
  Font regular(Font::kRegularPath);
  Font f(Font::kBoldPath);
  ASSERT_TRUE(regular.loaded() && f.loaded());
  ASSERT_NE(f.advance('W', 50.0f), regular.advance('W', 50.0f));
  ASSERT_NE(f.atlas(20.0f), nullptr);
  const int generation = Font::dataGeneration();
  EXPECT_FALSE(f.replaceData({1, 2, 3, 4}));
  EXPECT_TRUE(f.loaded());
  EXPECT_EQ(f.atlasCount(), 1u);
  EXPECT_EQ(Font::dataGeneration(), generation);
  EXPECT_TRUE(f.replaceData(read(Font::kRegularPath)));
  EXPECT_EQ(f.atlasCount(), 0u);
  EXPECT_EQ(Font::dataGeneration(), generation + 1) << "labels would keep their old layouts";
  for (uint32_t cp : {uint32_t('W'), uint32_t(0xE9), uint32_t(0x416)}) {
    SCOPED_TRACE(cp);
    EXPECT_FLOAT_EQ(f.advance(cp, 50.0f), regular.advance(cp, 50.0f));
  }
  EXPECT_FLOAT_EQ(f.kerning('A', 'V', 50.0f), regular.kerning('A', 'V', 50.0f));
  EXPECT_FLOAT_EQ(f.lineHeight(50.0f), regular.lineHeight(50.0f));
  GlyphAtlas* a = f.atlas(20.0f);
  ASSERT_NE(a, nullptr);
  EXPECT_NE(f.glyph(*a, 0x416), nullptr);
}

// A name on its label: whole at its size while it fits, smaller down to the
// floor, then cut with an ellipsis at the floor, as long as still fits.
TEST(FitLine, ShrinksToTheFloorThenCutsWithAnEllipsis) {
  const Font& f = Font::bold();
  ASSERT_TRUE(f.loaded());
  const float size = 100.0f, floor = 60.0f;
  const std::string ten(10, 'W');
  const float tenWide = f.measure(ten, size);
  struct Case {
    const char* what;
    std::string text;
    float width;
    bool whole;     // the text is kept
    float size;     // -1: between the floor and the size
  };
  const Case cases[] = {
      {"fits", ten, tenWide + 1.0f, true, size},
      {"a tenth too wide: smaller", ten, tenWide * 0.9f, true, -1.0f},
      {"at the floor", ten, tenWide * floor / size + 0.01f, true, floor},
      {"too wide at the floor: cut", ten, tenWide * 0.4f, false, floor},
      {"ten thousand letters", std::string(10000, 'M'), 940.0f, false, floor},
      {"a cut before a space drops it", "WWW WWWWWWWWW", f.measure("WWW W", floor), false, floor},
      {"no width: anything fits", ten, 0.0f, true, size},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FittedLine line = fitLine(f, c.text, size, floor, c.width);
    EXPECT_EQ(line.text == c.text, c.whole) << line.text;
    if (c.size < 0.0f) {
      EXPECT_GT(line.size, floor);
      EXPECT_LT(line.size, size);
    } else {
      EXPECT_NEAR(line.size, c.size, 0.01f);
    }
    if (c.width > 0.0f) EXPECT_LE(f.measure(line.text, line.size), c.width);
    if (!c.whole) {
      const std::string kept = line.text.substr(0, line.text.size() - std::string(kEllipsis).size());
      ASSERT_LT(kept.size(), c.text.size());
      EXPECT_EQ(c.text.substr(0, kept.size()), kept);
      EXPECT_NE(kept.back(), ' ');
      // The next letter (past any spaces) would not fit.
      size_t next = kept.size();
      while (c.text[next] == ' ') ++next;
      EXPECT_GT(f.measure(c.text.substr(0, next + 1) + kEllipsis, floor), c.width);
    }
  }
}

TEST(Utf8, CodepointsAndBoundaries) {
  const std::string s = "aé€";  // 1, 2 and 3 bytes
  EXPECT_EQ(codepointCount(s), 3u);
  EXPECT_EQ(nextBoundary(s, 1), 3u);
  EXPECT_EQ(prevBoundary(s, 6), 3u);
  EXPECT_EQ(prevBoundary(s, 3), 1u);
  std::string out;
  size_t i = 0;
  while (i < s.size()) appendUtf8(out, nextCodepoint(s, i));
  EXPECT_EQ(out, s);
  std::string bad = "\xC3";  // cut short
  i = 0;
  EXPECT_EQ(nextCodepoint(bad, i), 0xFFFDu);
  EXPECT_EQ(i, 1u);
}

TEST_F(UiTest, LabelDrawsItsTextInsideItsRectByAlignment) {
  struct Case {
    TextAnchor align;
    int col, row;  // 0 left/top, 1 middle, 2 right/bottom
  };
  const Case cases[] = {{TextAnchor::UpperLeft, 0, 0}, {TextAnchor::MiddleCenter, 1, 1},
                        {TextAnchor::LowerRight, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    Text& t = ui::text(*canvasObject, "Label", ui::Center, {0, 0}, {900, 300}, "Get Reward !", 60.0f, c.align);
    Draw2D d;
    d.begin(uiOf().screenSize(), glm::mat4(1.0f));
    uiOf().draw(d);
    ASSERT_FALSE(d.empty());
    const glm::vec4 ink = inkBox(d);
    // The rect is 600x200 px at (340, 260).
    EXPECT_GE(ink.x, 340.0f);
    EXPECT_GE(ink.y, 260.0f);
    EXPECT_LE(ink.z, 940.0f);
    EXPECT_LE(ink.w, 460.0f);
    const float cx = (ink.x + ink.z) * 0.5f, cy = (ink.y + ink.w) * 0.5f;
    const float wantX[] = {340.0f + (ink.z - ink.x) * 0.5f, 640.0f, 940.0f - (ink.z - ink.x) * 0.5f};
    const float wantY[] = {260.0f + (ink.w - ink.y) * 0.5f, 360.0f, 460.0f - (ink.w - ink.y) * 0.5f};
    EXPECT_NEAR(cx, wantX[c.col], 6.0f);
    EXPECT_NEAR(cy, wantY[c.row], 8.0f);
    engine().destroy(t.object());
    frame();
  }
}

TEST_F(UiTest, GuiLabelDrawsInScreenPixelsForThisFrameOnly) {
  struct Fps : Behaviour {
    ENG_BEHAVIOUR(Fps)
    void gui() override { gui::label({1180.0f, 10.0f, 150.0f, 20.0f}, "FPS: 60"); }
  };
  Fps& fps = engine().createObject("fps").add<Fps>();
  frame();
  ASSERT_EQ(uiOf().guiLabels().size(), 1u);
  EXPECT_EQ(uiOf().guiLabels()[0].text, "FPS: 60");
  Draw2D d;
  d.begin(uiOf().screenSize(), glm::mat4(1.0f));
  uiOf().drawGui(d);
  const glm::vec4 ink = inkBox(d);
  EXPECT_GE(ink.x, 1180.0f);
  EXPECT_GE(ink.y, 10.0f);
  EXPECT_LE(ink.w, 31.0f);
  fps.setEnabled(false);
  frame();
  EXPECT_TRUE(uiOf().guiLabels().empty());
}

TEST_F(UiTest, WorldLabelDrawsWhereTheCameraSeesItAndNotBehindIt) {
  Object& car = engine().createObject("car");
  Label3D& name = car.add<Label3D>();
  name.text = "plyr1";
  // A camera at the origin looking down +z, 60 degrees high, 16:9.
  const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
  const glm::mat4 vp = glm::perspective(glm::radians(60.0f), 1280.0f / 720.0f, 0.3f, 1000.0f) * view;
  struct Case {
    glm::vec3 at;
    bool drawn;
  };
  for (Case c : {Case{{0, 0, 10}, true}, Case{{0, 0, -10}, false}}) {
    car.transform.setPosition(c.at);
    Draw2D d;
    d.begin(uiOf().screenSize(), vp);
    uiOf().draw(d);
    EXPECT_EQ(!d.empty(), c.drawn);
    if (!c.drawn) continue;
    const glm::vec4 ink = inkBox(d);
    // Mirrored by lookAt's right-handed view: only the centre is checked.
    EXPECT_NEAR((ink.x + ink.z) * 0.5f, 640.0f, 8.0f);
    EXPECT_NEAR((ink.y + ink.w) * 0.5f, 360.0f, 8.0f);
  }
}

}  // namespace
}  // namespace eng::testing
