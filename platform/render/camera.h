#pragma once
// A perspective camera on an object: it looks along the object's forward (+z)
// axis. It also carries what the scene looks like around it: the sky gradient
// behind everything and the distance fog that fades far things into it.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"

namespace eng {

class Camera : public Behaviour {
  ENG_BEHAVIOUR(Camera)

 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1500.0f;

  // Sky: top of the dome, the horizon, and the haze below the horizon. With
  // clearToSky off the frame is cleared to backgroundColor instead.
  glm::vec3 skyTop{0.22f, 0.45f, 0.82f};
  glm::vec3 skyHorizon{0.78f, 0.86f, 0.94f};
  glm::vec3 skyGround{0.55f, 0.58f, 0.60f};
  bool clearToSky = true;
  glm::vec3 backgroundColor{0.1f, 0.1f, 0.12f};

  // Fog by distance from the camera, in metres: none before fogStart, full
  // (the sky's colour in that direction) at fogEnd. fogEnd <= fogStart: off.
  float fogStart = 120.0f;
  float fogEnd = 900.0f;

  void describe(Describer& d) override;

  glm::mat4 view() const;
  glm::mat4 projection(float aspect) const;
  glm::mat4 viewProjection(float aspect) const { return projection(aspect) * view(); }
  // A world point in pixels of a screen of this size (top-left origin);
  // false when the point is behind the camera.
  bool worldToScreen(const glm::vec3& world, glm::vec2 screenSize, glm::vec2& pixels) const;
};

}  // namespace eng
