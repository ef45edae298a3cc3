#pragma once
// A picture in CPU memory: RGBA8 for images, or one alpha byte a pixel for
// font atlases and masks. Making and editing one needs no GL context; the
// renderer uploads it the first time it is drawn and again after touch().
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

namespace eng {

class Texture {
 public:
  enum class Format : uint8_t {
    RGBA8,   // 4 bytes a pixel, straight (not premultiplied) alpha
    Alpha8,  // 1 byte a pixel, drawn as the tint colour with this alpha
  };

  // All pixels zero (transparent).
  Texture(int width, int height, Format format);
  // Takes the pixels, rows top to bottom; a buffer of the wrong size is
  // replaced by a transparent one and the mistake logged.
  Texture(int width, int height, Format format, std::vector<uint8_t> pixels);

  static std::shared_ptr<Texture> make(int width, int height, Format format) {
    return std::make_shared<Texture>(width, height, format);
  }

  int width() const { return width_; }
  int height() const { return height_; }
  Format format() const { return format_; }
  int bytesPerPixel() const { return format_ == Format::RGBA8 ? 4 : 1; }

  // Rows top to bottom. After writing, call touch() so the next draw uploads.
  std::vector<uint8_t>& pixels() { return pixels_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // One pixel, colour components 0..1 (Alpha8 keeps only the alpha). Out of
  // range coordinates are ignored. Does not touch().
  void setPixel(int x, int y, const glm::vec4& rgba);

  bool smooth = true;   // linear filtering; false keeps hard pixel edges
  bool repeat = false;  // wrap texture coordinates instead of clamping them

  uint64_t version() const { return version_; }
  void touch() { ++version_; }

 private:
  int width_;
  int height_;
  Format format_;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace eng
