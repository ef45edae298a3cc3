#include "scenes/loading_frame.h"

#include <algorithm>
#include <string>

#include "platform/app/loading_screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_draw.h"

namespace loading {

namespace {

// The menu's evening sky, top to horizon to ground, so the menu comes in
// over the same colours.
const glm::vec4 kSkyTop{0.05f, 0.06f, 0.16f, 1.0f};
const glm::vec4 kSkyHorizon{0.55f, 0.22f, 0.28f, 1.0f};
const glm::vec4 kSkyGround{0.08f, 0.06f, 0.1f, 1.0f};
const glm::vec4 kName{1.0f, 0.45f, 0.12f, 1.0f};  // the menu title's orange
const glm::vec4 kCount{1.0f, 1.0f, 1.0f, 0.85f};
const glm::vec4 kShadow{0.0f, 0.0f, 0.0f, 0.7f};

// Reference units (the canvas's), from the middle of the screen, y up. The
// sizes are the menu's own (its cash label's 72, its labels' 40), so the
// glyphs baked for this frame serve the menu too; and small enough that
// their pictures cost the first frame little.
constexpr float kNameSize = 72.0f;
constexpr float kCountSize = 40.0f;
const glm::vec2 kNameAt{0.0f, 95.0f}, kNameBox{1000.0f, 120.0f};
const glm::vec2 kBarAt{0.0f, -20.0f}, kBarBox{900.0f, 28.0f};
const glm::vec2 kCountAt{0.0f, -95.0f}, kCountBox{900.0f, 70.0f};

struct Box {
  glm::vec2 min, max;  // reference units, y up
};
Box box(const eng::UiRect& root, glm::vec2 at, glm::vec2 size) {
  const glm::vec2 centre = (root.min + root.max) * 0.5f + at;
  return {centre - size * 0.5f, centre + size * 0.5f};
}
eng::PixelRect pixels(const eng::UiRect& root, const Box& b) {
  const glm::vec2 a = root.screenPoint(b.min), c = root.screenPoint(b.max);
  const glm::vec2 lo = glm::min(a, c), hi = glm::max(a, c);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
eng::UiRect rootFor(glm::vec2 screen) { return eng::Canvas::rootRect(screen, true); }

}  // namespace

const glm::vec4 kTrack{1.0f, 1.0f, 1.0f, 0.16f};
const glm::vec4 kFill{1.0f, 0.45f, 0.12f, 1.0f};

Layout layout(glm::vec2 screen) {
  const eng::UiRect root = rootFor(screen);
  return {pixels(root, box(root, kNameAt, kNameBox)), pixels(root, box(root, kBarAt, kBarBox)),
          pixels(root, box(root, kCountAt, kCountBox))};
}

void draw(eng::Draw2D& out, int done, int total) {
  const glm::vec2 screen = out.size();
  if (screen.x <= 0.0f || screen.y <= 0.0f) return;
  out.rectGradient({0.0f, 0.0f, screen.x, screen.y * 0.5f}, kSkyTop, kSkyHorizon);
  out.rectGradient({0.0f, screen.y * 0.5f, screen.x, screen.y * 0.5f}, kSkyHorizon, kSkyGround);

  const eng::UiRect root = rootFor(screen);
  const eng::UiDraw d{out, root};
  eng::TextStyle name;
  name.size = kNameSize;
  name.bold = true;
  name.alignment = eng::TextAnchor::MiddleCenter;
  name.wrap = false;
  name.shadow = kShadow;
  const Box n = box(root, kNameAt, kNameBox);
  d.text(n.min, n.max, "REDLINE", name, kName);

  const Box bar = box(root, kBarAt, kBarBox);
  const float radius = kBarBox.y * 0.5f;
  d.roundRect(bar.min, bar.max, radius, kTrack);
  const float share = total > 0 ? std::clamp(static_cast<float>(done) / static_cast<float>(total), 0.0f, 1.0f) : 0.0f;
  if (share > 0.0f) {
    // Never narrower than its round ends.
    const float width = std::max(kBarBox.y, kBarBox.x * share);
    d.roundRect(bar.min, {bar.min.x + width, bar.max.y}, radius, kFill);
  }

  eng::TextStyle count = name;
  count.size = kCountSize;
  const Box c = box(root, kCountAt, kCountBox);
  d.text(c.min, c.max, "Loading " + std::to_string(done) + " / " + std::to_string(total), count, kCount);
}

void install() { eng::setLoadingFrame(draw); }

}  // namespace loading
