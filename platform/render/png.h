#pragma once
// PNG files of RGBA8 pixels (screenshots).
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Rows top to bottom. False, with the reason in error, when the size does not
// match the pixels or the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error);

}  // namespace eng
