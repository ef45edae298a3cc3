/*
 * Turns 2D shapes into coloured, textured triangles in shared vertex and index lists, split into
 * runs wherever the texture or clip changes. begin() empties the lists; after that each shape
 * picks its run through runFor(), adds its corners and then its triangles, which are counted on
 * the last run. Lines and images go through quad(), outlines through rect(). Runs follow call
 * order, and a shape merges only with the run just before it, so overlapping shapes keep their
 * painting order.
 */
#include "platform/render/draw2d.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
// Corner arcs and dial arcs: enough segments that a 60 px corner looks round.
constexpr int kCornerSegments = 6;
constexpr float kArcSegmentDegrees = 6.0f;

uint32_t pack(const glm::vec4& c) {
  auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return byte(c.x) | (byte(c.y) << 8) | (byte(c.z) << 16) | (byte(c.w) << 24);
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return PixelRect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The rectangle counts only when clipping is on. The exact float comparison can at worst start an
// extra run.
bool sameClip(const Draw2D::Run& r, bool clipped, const PixelRect& c) {
  if (r.clipped != clipped) return false;
  return !clipped || (r.clip.x == c.x && r.clip.y == c.y && r.clip.w == c.w && r.clip.h == c.h);
}

}  // namespace

// Must come before a frame's shapes. It also drops clips left on the stack, so an unmatched
// pushClip() cannot cut the next frame.
void Draw2D::begin(glm::vec2 size, const glm::mat4& viewProjection) {
  size_ = size;
  viewProjection_ = viewProjection;
  vertices_.clear();
  indices_.clear();
  runs_.clear();
  clips_.clear();
}

Draw2D::Run& Draw2D::runFor(const TexturePtr& texture) {
  const bool clipped = !clips_.empty();
  const PixelRect clip = clipped ? clips_.back() : PixelRect{};
  // Only the last run is looked at. Drawing texture A, then B, then A gives three runs; joining
  // the two A runs would move the second A shape beneath B.
  if (runs_.empty() || runs_.back().texture != texture || !sameClip(runs_.back(), clipped, clip)) {
    Run r;
    r.texture = texture;
    r.clipped = clipped;
    r.clip = clip;
    // The run starts at the current end of the index list, so its triangles must be added before
    // another run is opened.
    r.firstIndex = static_cast<uint32_t>(indices_.size());
    runs_.push_back(std::move(r));
  }
  return runs_.back();
}

uint32_t Draw2D::vertex(glm::vec2 p, glm::vec2 uv, uint32_t rgba) {
  vertices_.push_back(Vertex{p, uv, rgba});
  return static_cast<uint32_t>(vertices_.size() - 1);
}

// Needs a run to exist: runs_.back() is undefined on an empty list, so shapes call runFor() first.
void Draw2D::triangle(uint32_t a, uint32_t b, uint32_t c) {
  indices_.push_back(a);
  indices_.push_back(b);
  indices_.push_back(c);
  runs_.back().indexCount += 3;
}

void Draw2D::rect(const PixelRect& r, const glm::vec4& color) { rectGradient(r, color, color); }

void Draw2D::rectGradient(const PixelRect& r, const glm::vec4& top, const glm::vec4& bottom) {
  // One transparent end is still drawn, so a gradient can fade to nothing. Returning before
  // runFor() avoids leaving a run without triangles.
  if (r.w <= 0.0f || r.h <= 0.0f || (top.w <= 0.0f && bottom.w <= 0.0f)) return;
  runFor(nullptr);
  const uint32_t t = pack(top), b = pack(bottom);
  const uint32_t i0 = vertex({r.x, r.y}, {0, 0}, t);
  const uint32_t i1 = vertex({r.x + r.w, r.y}, {1, 0}, t);
  const uint32_t i2 = vertex({r.x + r.w, r.y + r.h}, {1, 1}, b);
  const uint32_t i3 = vertex({r.x, r.y + r.h}, {0, 1}, b);
  triangle(i0, i1, i2);
  triangle(i0, i2, i3);
}

void Draw2D::roundedRect(const PixelRect& r, float radius, const glm::vec4& color) {
  if (r.w <= 0.0f || r.h <= 0.0f || color.w <= 0.0f) return;
  // Past half the shorter side the corner arcs would overlap: a 100 x 20 box asked for radius 30
  // gets 10.
  radius = std::clamp(radius, 0.0f, 0.5f * std::min(r.w, r.h));
  if (radius < 0.5f) {
    rect(r, color);
    return;
  }
  // A fan around the centre through the outline: four corner arcs joined by
  // the straight sides.
  runFor(nullptr);
  const uint32_t c = pack(color);
  const glm::vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  const uint32_t mid = vertex(centre, {0.5f, 0.5f}, c);
  // Arc centres, in the order the angle passes them: top right (0 to 90 degrees), top left, bottom
  // left, bottom right. The fan relies on this order to walk the outline without crossing itself.
  const glm::vec2 corners[4] = {{r.x + r.w - radius, r.y + radius},
                                {r.x + radius, r.y + radius},
                                {r.x + radius, r.y + r.h - radius},
                                {r.x + r.w - radius, r.y + r.h - radius}};
  uint32_t first = 0, prev = 0;
  bool havePrev = false;
  for (int k = 0; k < 4; ++k) {
    // Both ends of the arc are included, so a corner has 7 points; the step from one corner's last
    // point to the next one's first makes the straight side.
    for (int s = 0; s <= kCornerSegments; ++s) {
      // Screen y is down, so going counter-clockwise means subtracting sin.
      const float a = (90.0f * k + 90.0f * s / kCornerSegments) * kPi / 180.0f;
      const glm::vec2 p = corners[k] + radius * glm::vec2(std::cos(a), -std::sin(a));
      const uint32_t v = vertex(p, {(p.x - r.x) / r.w, (p.y - r.y) / r.h}, c);
      if (havePrev) triangle(mid, prev, v);
      else first = v;
      prev = v;
      havePrev = true;
    }
  }
  // Closes the fan along the right side, the one edge the loop leaves open.
  triangle(mid, prev, first);
}

void Draw2D::rectOutline(const PixelRect& r, float t, const glm::vec4& color) {
  // With t at half the shorter side the bars fill the rectangle: a 10 x 6 box with t = 5 gets 3.
  t = std::min(t, 0.5f * std::min(r.w, r.h));
  if (t <= 0.0f) return;
  rect({r.x, r.y, r.w, t}, color);
  rect({r.x, r.y + r.h - t, r.w, t}, color);
  // The side bars start below the top bar and stop above the bottom one, so a translucent colour
  // is not blended twice at the corners.
  rect({r.x, r.y + t, t, r.h - 2 * t}, color);
  rect({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, color);
}

void Draw2D::image(const PixelRect& r, const TexturePtr& texture, const glm::vec4& color, const PixelRect& uv) {
  const glm::vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
  quad(corners, uvs, texture, color);
}

void Draw2D::imageRotated(const PixelRect& r, glm::vec2 pivot, float degrees, const TexturePtr& texture,
                          const glm::vec4& color, const PixelRect& uv) {
  // Counter-clockwise on a y-down screen: negate the usual sine.
  const float a = degrees * kPi / 180.0f;
  const float c = std::cos(a), s = std::sin(a);
  auto turn = [&](glm::vec2 p) {
    const glm::vec2 d = p - pivot;
    // At 90 degrees c = 0 and s = 1, so an offset of (1, 0) becomes (0, -1): from right of the
    // pivot to above it.
    return pivot + glm::vec2(d.x * c + d.y * s, -d.x * s + d.y * c);
  };
  const glm::vec2 corners[4] = {turn({r.x, r.y}), turn({r.x + r.w, r.y}), turn({r.x + r.w, r.y + r.h}),
                                turn({r.x, r.y + r.h})};
  const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
  quad(corners, uvs, texture, color);
}

void Draw2D::quad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const TexturePtr& texture,
                  const glm::vec4& color) {
  if (color.w <= 0.0f) return;
  runFor(texture);
  const uint32_t c = pack(color);
  uint32_t v[4];
  for (int i = 0; i < 4; ++i) v[i] = vertex(corners[i], uvs[i], c);
  triangle(v[0], v[1], v[2]);
  triangle(v[0], v[2], v[3]);
}

void Draw2D::line(glm::vec2 a, glm::vec2 b, float width, const glm::vec4& color) {
  const glm::vec2 d = b - a;
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  if (len < 1e-4f || width <= 0.0f) return;
  // The line's normal, scaled to half the width: from (0, 0) to (10, 0) at width 4 it is (0, 10) *
  // 0.2 = (0, 2). The length check above keeps the division from zero.
  const glm::vec2 n = glm::vec2(-d.y, d.x) * (0.5f * width / len);
  const glm::vec2 corners[4] = {a + n, b + n, b - n, a - n};
  const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  quad(corners, uvs, nullptr, color);
}

void Draw2D::arc(glm::vec2 center, float inner, float outer, float startDeg, float endDeg, const glm::vec4& color,
                 int segments) {
  if (outer <= 0.0f || color.w <= 0.0f || startDeg == endDeg) return;
  inner = std::clamp(inner, 0.0f, outer);
  // Without a given count, a segment covers at most 6 degrees: a 90 degree arc takes 15, and short
  // arcs still get 3.
  if (segments <= 0)
    segments = std::max(3, static_cast<int>(std::ceil(std::abs(endDeg - startDeg) / kArcSegmentDegrees)));
  runFor(nullptr);
  const uint32_t c = pack(color);
  auto at = [&](float radius, float deg) {
    const float a = deg * kPi / 180.0f;
    return center + radius * glm::vec2(std::cos(a), -std::sin(a));
  };
  uint32_t prevIn = vertex(at(inner, startDeg), {0, 0}, c);
  uint32_t prevOut = vertex(at(outer, startDeg), {1, 0}, c);
  for (int s = 1; s <= segments; ++s) {
    const float deg = startDeg + (endDeg - startDeg) * s / segments;
    const uint32_t in = vertex(at(inner, deg), {0, 1}, c);
    const uint32_t out = vertex(at(outer, deg), {1, 1}, c);
    triangle(prevIn, prevOut, out);
    // With inner = 0 both inner points sit on the centre, so this triangle has no area and the
    // other one forms the pie slice.
    triangle(prevIn, out, in);
    prevIn = in;
    prevOut = out;
  }
}

// Stores the clip already cut by its parent, so the top entry is the whole effective clip and a
// pop brings back the outer one unchanged.
void Draw2D::pushClip(const PixelRect& r) { clips_.push_back(clips_.empty() ? r : intersect(clips_.back(), r)); }

void Draw2D::popClip() {
  if (!clips_.empty()) clips_.pop_back();
}

bool Draw2D::worldToScreen(const glm::vec3& world, glm::vec2& pixels) const {
  const glm::vec4 clip = viewProjection_ * glm::vec4(world, 1.0f);
  // Dividing by a w at or below zero would mirror points behind the camera onto the screen. pixels
  // is left untouched here.
  if (clip.w <= 1e-6f) return false;
  const glm::vec2 ndc = glm::vec2(clip.x, clip.y) / clip.w;
  // Maps -1..1 to pixels and flips y: on a 1280 x 720 area, (0.5, 0.5) lands at (960, 180).
  pixels = glm::vec2((ndc.x * 0.5f + 0.5f) * size_.x, (0.5f - ndc.y * 0.5f) * size_.y);
  return true;
}

}  // namespace eng
