#pragma once
// A colour written as the web writes it, 0xRRGGBB, for the tables of plain
// numbers (car looks, level themes) to read as their designers wrote them.
#include <glm/vec3.hpp>

namespace eng::content {

// 0xRRGGBB as a colour, each channel 0..1 (the same numbers as hex()).
constexpr glm::vec3 rgb(unsigned c) {
  return {static_cast<float>((c >> 16) & 0xff) / 255.0f, static_cast<float>((c >> 8) & 0xff) / 255.0f,
          static_cast<float>(c & 0xff) / 255.0f};
}

}  // namespace eng::content
