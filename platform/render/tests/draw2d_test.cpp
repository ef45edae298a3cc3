// The 2D drawer records shapes in call order, batches runs that share a
// texture and a clip, and maps world points to pixels.
#include "platform/render/draw2d.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace eng {
namespace {

Draw2D fresh() {
  Draw2D d;
  d.begin({1280, 720}, glm::mat4(1.0f));
  return d;
}

glm::vec2 minCorner(const Draw2D& d, const Draw2D::Run& r) {
  glm::vec2 m(1e9f);
  for (uint32_t i = r.firstIndex; i < r.firstIndex + r.indexCount; ++i) m = glm::min(m, d.vertices()[d.indices()[i]].position);
  return m;
}

TEST(Draw2D, RunsFollowCallOrderAndMergeWhileTextureAndClipStay) {
  auto atlas = Texture::make(4, 4, Texture::Format::Alpha8);
  Draw2D d = fresh();
  d.rect({0, 0, 10, 10}, glm::vec4(1));
  d.rect({10, 0, 10, 10}, glm::vec4(1));  // same run
  d.image({0, 20, 8, 8}, atlas, glm::vec4(1));
  d.image({8, 20, 8, 8}, atlas, glm::vec4(1));  // same run
  d.rect({0, 40, 5, 5}, glm::vec4(1));          // back to plain: a new run, drawn last
  d.pushClip({0, 0, 100, 100});
  d.rect({0, 50, 5, 5}, glm::vec4(1));  // clipped: a new run
  d.popClip();
  ASSERT_EQ(d.runs().size(), 4u);
  EXPECT_EQ(d.runs()[0].indexCount, 12u);
  EXPECT_EQ(d.runs()[1].texture, atlas);
  EXPECT_EQ(d.runs()[1].indexCount, 12u);
  EXPECT_EQ(d.runs()[2].texture, nullptr);
  EXPECT_TRUE(d.runs()[3].clipped);
  uint32_t next = 0;
  for (const auto& r : d.runs()) {
    EXPECT_EQ(r.firstIndex, next);  // runs tile the index list in order
    next += r.indexCount;
  }
  EXPECT_EQ(next, d.indices().size());
}

TEST(Draw2D, NestedClipsIntersectAndExtraPopsAreHarmless) {
  Draw2D d = fresh();
  d.pushClip({0, 0, 100, 100});
  d.pushClip({50, 60, 100, 100});
  d.rect({0, 0, 10, 10}, glm::vec4(1));
  d.popClip();
  d.popClip();
  d.popClip();  // unbalanced
  d.rect({0, 0, 10, 10}, glm::vec4(1));
  ASSERT_EQ(d.runs().size(), 2u);
  const PixelRect c = d.runs()[0].clip;
  EXPECT_FLOAT_EQ(c.x, 50);
  EXPECT_FLOAT_EQ(c.y, 60);
  EXPECT_FLOAT_EQ(c.w, 50);
  EXPECT_FLOAT_EQ(c.h, 40);
  EXPECT_FALSE(d.runs()[1].clipped);
}

TEST(Draw2D, EmptyOrInvisibleShapesDrawNothing) {
  Draw2D d = fresh();
  d.rect({0, 0, 0, 10}, glm::vec4(1));
  d.rect({0, 0, 10, -1}, glm::vec4(1));
  d.rect({0, 0, 10, 10}, glm::vec4(1, 1, 1, 0));
  d.roundedRect({0, 0, 10, 10}, 3, glm::vec4(0));
  d.line({5, 5}, {5, 5}, 2, glm::vec4(1));
  d.arc({0, 0}, 5, 10, 30, 30, glm::vec4(1));
  EXPECT_TRUE(d.empty());
}

TEST(Draw2D, RotationIsCounterClockwiseOnScreenAboutThePivot) {
  // A needle pointing right from the pivot, turned +90 degrees, points up
  // (smaller y on a y-down screen).
  Draw2D d = fresh();
  d.imageRotated({100, 98, 50, 4}, {100, 100}, 90.0f, nullptr);
  ASSERT_EQ(d.vertices().size(), 4u);
  for (const auto& v : d.vertices()) {
    EXPECT_NEAR(v.position.x, 100.0f, 2.01f);
    EXPECT_LE(v.position.y, 100.0f + 1e-3f);
    EXPECT_GE(v.position.y, 50.0f - 1e-3f);
  }
}

TEST(Draw2D, RoundedRectStaysInsideItsRectangle) {
  Draw2D d = fresh();
  const PixelRect r{10, 20, 200, 60};
  d.roundedRect(r, 500.0f, glm::vec4(1));  // radius clamps to 30
  ASSERT_FALSE(d.empty());
  for (const auto& v : d.vertices()) {
    EXPECT_GE(v.position.x, r.x - 1e-3f);
    EXPECT_LE(v.position.x, r.x + r.w + 1e-3f);
    EXPECT_GE(v.position.y, r.y - 1e-3f);
    EXPECT_LE(v.position.y, r.y + r.h + 1e-3f);
  }
  const glm::vec2 m = minCorner(d, d.runs()[0]);  // the outline reaches the top and left sides
  EXPECT_NEAR(m.x, r.x, 1e-3f);
  EXPECT_NEAR(m.y, r.y, 1e-3f);
}

TEST(Draw2D, ColoursArePackedRedFirst) {
  Draw2D d = fresh();
  d.rect({0, 0, 1, 1}, glm::vec4(1.0f, 0.0f, 0.5f, 2.0f));  // alpha clamps
  EXPECT_EQ(d.vertices()[0].rgba, 0xff8000ffu);
}

TEST(Draw2D, WorldToScreenUsesTheViewProjection) {
  Draw2D d;
  const glm::mat4 proj = glm::perspective(glm::radians(90.0f), 2.0f, 0.1f, 100.0f);
  d.begin({200, 100}, proj);
  glm::vec2 px;
  ASSERT_TRUE(d.worldToScreen({0, 0, -5}, px));  // straight ahead: the centre
  EXPECT_NEAR(px.x, 100.0f, 1e-3f);
  EXPECT_NEAR(px.y, 50.0f, 1e-3f);
  ASSERT_TRUE(d.worldToScreen({0, 5, -5}, px));  // up in the world is up on screen
  EXPECT_NEAR(px.y, 0.0f, 1e-3f);
  EXPECT_FALSE(d.worldToScreen({0, 0, 5}, px));  // behind
}

}  // namespace
}  // namespace eng
