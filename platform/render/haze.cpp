#include "platform/render/haze.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace eng {

namespace {

// How much brighter than the haze the sky may be where a mesh is left out,
// in levels of 255: two, which no eye tells apart through the haze.
constexpr float kHazeLevels = 2.0f;

float smoothstep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// How much brighter the sky is than the haze, per unit of the sun's colour,
// at s = cos(angle to the sun): the glow the haze keeps only 0.4 of, the
// disc and its rim, which the haze leaves out. Rises with s.
float skyOverHaze(float s) {
  const float s10 = std::pow(s, 10.0f);
  return 0.22f * s10 * 0.6f + smoothstep(0.9992f, 0.9996f, s) * 1.5f + 0.35f * std::pow(s, 300.0f);
}

}  // namespace

bool lostInHaze(const WorldBox& box, const glm::vec3& eye, float fogEnd, const glm::vec3& sunDir,
                const glm::vec3& sunColor) {
  if (fogEnd <= 0.0f || box.distanceTo(eye) < fogEnd) return false;
  // Every direction to the box lies in the cone around its centre's that
  // holds its bounding sphere; the one nearest the sun is what counts.
  const glm::vec3 toCentre = box.center - eye;
  const float distance = glm::length(toCentre);
  const float radius = glm::length(box.halfExtent);
  if (distance <= radius) return false;
  const float halfAngle = std::asin(radius / distance);
  const float toSun = std::acos(std::clamp(glm::dot(toCentre / distance, sunDir), -1.0f, 1.0f));
  const float nearest = std::cos(std::max(0.0f, toSun - halfAngle));
  const float brightest = std::max({sunColor.x, sunColor.y, sunColor.z, 0.0f});
  return brightest * skyOverHaze(std::max(nearest, 0.0f)) < kHazeLevels / 255.0f;
}

}  // namespace eng
