#include "platform/render/texture.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"

namespace eng {

namespace {
int clampSize(int v) { return std::max(v, 0); }
}  // namespace

Texture::Texture(int width, int height, Format format)
    : width_(clampSize(width)), height_(clampSize(height)), format_(format) {
  pixels_.assign(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 0);
}

Texture::Texture(int width, int height, Format format, std::vector<uint8_t> pixels)
    : width_(clampSize(width)), height_(clampSize(height)), format_(format), pixels_(std::move(pixels)) {
  const size_t want = static_cast<size_t>(width_) * height_ * bytesPerPixel();
  if (pixels_.size() != want) {
    Log::error("Texture: " + std::to_string(pixels_.size()) + " bytes given for a " + std::to_string(width_) +
               "x" + std::to_string(height_) + " picture that needs " + std::to_string(want) +
               "; drawing it transparent");
    pixels_.assign(want, 0);
  }
}

void Texture::setPixel(int x, int y, const glm::vec4& rgba) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  const size_t at = (static_cast<size_t>(y) * width_ + x) * bytesPerPixel();
  if (format_ == Format::Alpha8) {
    pixels_[at] = byte(rgba.w);
    return;
  }
  pixels_[at] = byte(rgba.x);
  pixels_[at + 1] = byte(rgba.y);
  pixels_[at + 2] = byte(rgba.z);
  pixels_[at + 3] = byte(rgba.w);
}

}  // namespace eng
