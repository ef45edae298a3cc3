#include "scenes/text_bake.h"

#include <cmath>
#include <string_view>

#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

namespace scene {

namespace {

void bakeLine(bool bold, float pixelsPerEm, std::string_view text) {
  eng::Font& font = eng::Font::get(bold);
  eng::GlyphAtlas* atlas = font.atlas(pixelsPerEm);
  if (!atlas) return;
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = eng::nextCodepoint(text, i);
    if (cp != '\n' && cp != ' ') font.glyph(*atlas, cp);
  }
}

// pixelsPerUnit: the screen pixels of one reference unit at this object, as
// its canvas and the scales above it make it (turns are rare on these
// screens and change no text size).
void bakeUnder(eng::Object& o, float pixelsPerUnit, bool includeInactive) {
  if (!includeInactive && !o.activeSelf()) return;
  const float ppu = pixelsPerUnit * std::abs(o.transform.localScale().y);
  if (auto* t = o.get<eng::Text>(); t && !t->text.empty()) bakeLine(t->bold, t->fontSize * ppu, t->text);
  if (auto* f = o.get<eng::InputField>()) {
    bakeLine(false, f->fontSize * ppu, f->text());
    bakeLine(false, f->fontSize * ppu, f->placeholder);
  }
  for (auto& c : o.children()) bakeUnder(*c, ppu, includeInactive);
}

}  // namespace

void bakeText(eng::Object& root, glm::vec2 screen, bool includeInactive) {
  // The canvas at or above root sets the scale; the scales between it and
  // root multiply in.
  float above = 1.0f;
  const eng::Canvas* canvas = nullptr;
  for (eng::Object* o = root.parent(); o && !canvas; o = o->parent()) {
    canvas = o->get<eng::Canvas>();
    if (!canvas) above *= std::abs(o->transform.localScale().y);
  }
  if (const eng::Canvas* own = root.get<eng::Canvas>()) canvas = own;
  const float scale = canvas ? eng::Canvas::scaleFactor(screen, canvas->portraitReference) : 1.0f;
  bakeUnder(root, scale * above, includeInactive);
}

}  // namespace scene
