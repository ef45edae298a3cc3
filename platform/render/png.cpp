/*
 * Checks the picture's size, then streams stb's PNG encoding into a file, which is removed again
 * if encoding, writing or closing fails.
 */
#include "platform/render/png.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace eng {

namespace {
struct Sink {
  std::FILE* file;
  // stb's write callback returns nothing, so a short write is remembered here until the end.
  bool failed = false;
};
void toFile(void* context, void* data, int size) {
  auto* sink = static_cast<Sink*>(context);
  if (std::fwrite(data, 1, static_cast<size_t>(size), sink->file) != static_cast<size_t>(size)) sink->failed = true;
}
}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    error = "the picture's size does not match its pixels";
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  Sink sink{f};
  const int ok = stbi_write_png_to_func(toFile, &sink, width, height, 4, rgba.data(), width * 4);
  // fclose() stands first so that it runs whatever else failed, and because buffered bytes may
  // only meet a full disk when flushed there.
  if (std::fclose(f) != 0 || !ok || sink.failed) {
    error = "cannot write " + path + " (disk full?)";
    std::remove(path.c_str());
    return false;
  }
  return true;
}

}  // namespace eng
