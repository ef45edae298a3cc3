#include "platform/render/gl/white_alpha.h"

#include <gtest/gtest.h>

namespace eng::gl {

// Each byte becomes the alpha of a white texel, in order: text drawn through
// a GLES context must look like text on the desktop (white, shaped by alpha).
TEST(WhiteAlpha, EachByteIsTheAlphaOfAWhiteTexel) {
  const uint8_t alpha[] = {0, 17, 128, 255};
  const std::vector<uint8_t> rgba = whiteWithAlpha(alpha, 4);
  ASSERT_EQ(rgba.size(), 16u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rgba[i * 4 + 0], 255);
    EXPECT_EQ(rgba[i * 4 + 1], 255);
    EXPECT_EQ(rgba[i * 4 + 2], 255);
    EXPECT_EQ(rgba[i * 4 + 3], alpha[i]);
  }
  EXPECT_TRUE(whiteWithAlpha(alpha, 0).empty());
}

}  // namespace eng::gl
