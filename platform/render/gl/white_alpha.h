#pragma once
// An alpha-only texture as white RGBA texels. GLES contexts (WebGL2) have no
// texture swizzle, so the byte cannot be read as alpha of a white texel the
// way the desktop path does; uploading it expanded draws text the same way.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng::gl {

inline std::vector<uint8_t> whiteWithAlpha(const uint8_t* alpha, size_t count) {
  std::vector<uint8_t> rgba(count * 4, 255);
  for (size_t i = 0; i < count; ++i) rgba[i * 4 + 3] = alpha[i];
  return rgba;
}

}  // namespace eng::gl
