// The loading frame's bar: its fill grows with the steps done, from the
// track's left end to its right end at the last step, and never past it.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/draw2d.h"
#include "scenes/loading_frame.h"

namespace {

uint32_t packed(const glm::vec4& c) {
  auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return byte(c.x) | byte(c.y) << 8 | byte(c.z) << 16 | byte(c.w) << 24;
}

// The right end of what is drawn in this colour across the bar's height
// (-1: nothing), the text above and below left out.
float rightEnd(const eng::Draw2D& d, const eng::PixelRect& bar, const glm::vec4& colour) {
  float right = -1.0f;
  for (const eng::Draw2D::Vertex& v : d.vertices())
    if (v.rgba == packed(colour) && v.position.y >= bar.y - 0.5f && v.position.y <= bar.y + bar.h + 0.5f)
      right = std::max(right, v.position.x);
  return right;
}

TEST(LoadingFrame, TheFillFollowsTheCountAndStaysInsideTheTrack) {
  const glm::vec2 screen(1280, 720);
  const loading::Layout at = loading::layout(screen);
  const float left = at.bar.x, full = at.bar.x + at.bar.w;
  struct Case {
    int done, total;
    float share;  // of the track filled; < 0: nothing filled
  };
  const Case table[] = {{0, 5, -1.0f}, {2, 5, 0.4f}, {4, 5, 0.8f}, {5, 5, 1.0f}, {7, 5, 1.0f}, {0, 0, -1.0f}};
  for (const Case& c : table) {
    eng::Draw2D d;
    d.begin(screen, glm::mat4(1.0f));
    loading::draw(d, c.done, c.total);
    const float end = rightEnd(d, at.bar, loading::kFill);
    if (c.share < 0.0f) {
      EXPECT_LT(end, 0.0f) << c.done << " / " << c.total << " fills the bar";
    } else {
      EXPECT_NEAR(end, left + (full - left) * c.share, 1.0f) << c.done << " / " << c.total;
    }
    EXPECT_NEAR(rightEnd(d, at.bar, loading::kTrack), full, 1.0f) << "the track spans the bar";
  }
}

}  // namespace
