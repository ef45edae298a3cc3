/*
 * Draws five 128-pixel icons from formulas instead of image files. Shape functions turn a position
 * into coverage from 0 to 1, where a product intersects shapes and a maximum joins them. The
 * public functions wrap these in a shader that adds colour and puts the coverage in alpha, and
 * paint() runs it over the pixels. Each sprite is a function-local static, painted on the first
 * call and returned by reference afterwards.
 */
#include "content/pictures/menu_art.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/vec4.hpp>

namespace menuart {

namespace {

constexpr int kSize = 128;

// Takes a signed distance to an edge in pixels, negative inside: -0.5 or less gives 1, the edge
// itself 0.5, and 0.5 or more gives 0, a one-pixel soft edge.
float cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Paints a square picture from a coverage function of the position (pixels
// from the centre, y up) in one colour.
eng::SpritePtr paint(const char* name, const std::function<glm::vec4(float x, float y)>& shade) {
  auto tex = eng::Texture::make(kSize, kSize, eng::Texture::Format::RGBA8);
  const float c = kSize * 0.5f;
  for (int py = 0; py < kSize; ++py)
    for (int px = 0; px < kSize; ++px) tex->setPixel(px, py, shade(px + 0.5f - c, c - (py + 0.5f)));
  tex->touch();
  return eng::makeSprite(name, tex);
}

float speaker(float x, float y) {
  // The box and the cone opening to the right.
  const float box = cover(std::max(std::abs(x + 28.0f) - 10.0f, std::abs(y) - 14.0f));
  // The cone's half height grows from 14 at x = -18, flush with the box, to 32 at x = 8.
  const float t = std::clamp((x + 18.0f) / 26.0f, 0.0f, 1.0f);
  const float cone = cover(std::abs(y) - (14.0f + 18.0f * t)) * cover(x - 8.0f) * cover(-18.0f - x);
  return std::max(box, cone);
}

float waves(float x, float y) {
  float a = 0.0f;
  for (float r : {24.0f, 40.0f}) {
    const float ring = cover(std::abs(std::hypot(x - 8.0f, y) - r) - 4.0f);
    // Keeps only the part of the ring inside a wedge opening to the right from (8, 0), the rings'
    // centre.
    a = std::max(a, ring * (x > 14.0f && std::abs(y) < (x - 8.0f) * 1.1f ? 1.0f : 0.0f));
  }
  return a;
}

float note(float x, float y) {
  const float head1 = cover(std::hypot((x + 22.0f) / 1.3f, y + 28.0f) - 11.0f);
  const float head2 = cover(std::hypot((x - 26.0f) / 1.3f, y + 18.0f) - 11.0f);
  const float stem1 = cover(std::abs(x + 9.0f) - 3.5f) * cover(y - 34.0f) * cover(-28.0f - y);
  const float stem2 = cover(std::abs(x - 39.0f) - 3.5f) * cover(y - 44.0f) * cover(-18.0f - y);
  // The beam's middle rises from 34 to 44 between the stems, meeting their tops; its ends match
  // their outer edges, -12.5 and 42.5.
  const float beam = cover(std::abs(y - (34.0f + (x + 9.0f) * 10.0f / 48.0f)) - 7.0f) * cover(x - 42.5f) * cover(-12.5f - x);
  return std::max({head1, head2, stem1, stem2, beam});
}

float strike(float x, float y) {
  return cover(std::abs(x + y) / 1.4142f - 5.0f) * cover(std::hypot(x, y) - 56.0f);
}

}  // namespace

const eng::SpritePtr& speakerOn() {
  static const eng::SpritePtr s = paint("speaker_on", [](float x, float y) {
    return glm::vec4(1.0f, 1.0f, 1.0f, std::max(speaker(x, y), waves(x, y)));
  });
  return s;
}

const eng::SpritePtr& speakerOff() {
  static const eng::SpritePtr s = paint("speaker_off", [](float x, float y) {
    const float red = strike(x, y);
    const float a = std::max(speaker(x, y) * 0.45f, red);
    // Colour switches outright at half coverage, while alpha keeps the bar's edge soft.
    return glm::vec4(red > 0.5f ? glm::vec3(1.0f, 0.3f, 0.25f) : glm::vec3(0.7f), a);
  });
  return s;
}

const eng::SpritePtr& noteOn() {
  static const eng::SpritePtr s = paint("note_on", [](float x, float y) { return glm::vec4(1.0f, 1.0f, 1.0f, note(x, y)); });
  return s;
}

const eng::SpritePtr& noteOff() {
  static const eng::SpritePtr s = paint("note_off", [](float x, float y) {
    const float red = strike(x, y);
    const float a = std::max(note(x, y) * 0.45f, red);
    return glm::vec4(red > 0.5f ? glm::vec3(1.0f, 0.3f, 0.25f) : glm::vec3(0.7f), a);
  });
  return s;
}

const eng::SpritePtr& coin() {
  static const eng::SpritePtr s = paint("coin", [](float x, float y) {
    const float r = std::hypot(x, y);
    const float rim = cover(r - 60.0f);
    const float face = cover(r - 48.0f);
    const float shine = std::clamp(0.5f + (x - y) / 160.0f, 0.0f, 1.0f);
    glm::vec3 c = glm::mix(glm::vec3(0.78f, 0.5f, 0.08f), glm::vec3(1.0f, 0.86f, 0.3f), shine);
    // The flat face covers the gradient out to radius 48, so the shine shows only on the rim.
    c = glm::mix(c, glm::vec3(1.0f, 0.78f, 0.2f), face);
    // A dollar sign's bar.
    const float bar = cover(std::abs(x) - 5.0f) * cover(std::abs(y) - 34.0f);
    // Two rings make the S: the upper loses its lower right quarter, the lower its upper left.
    const float ess = cover(std::abs(std::hypot(x, y - 12.0f) - 14.0f) - 5.0f) * (x < 4.0f || y > 12.0f ? 1.0f : 0.0f) +
                      cover(std::abs(std::hypot(x, y + 12.0f) - 14.0f) - 5.0f) * (x > -4.0f || y < -12.0f ? 1.0f : 0.0f);
    // The rings overlap around the centre, where their sum reaches 2, so it is clamped before
    // mixing.
    c = glm::mix(c, glm::vec3(0.7f, 0.42f, 0.05f), std::clamp(std::max(bar, ess), 0.0f, 1.0f) * face);
    return glm::vec4(c, rim);
  });
  return s;
}

}  // namespace menuart
