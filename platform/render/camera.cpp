/*
 * Turns a camera's placement and lens fields into matrices, and world points into pixels. The view
 * matrix moves the world in front of the camera and the projection applies the lens; worldToScreen
 * uses their product. Nothing is cached, so changed fields count from the next call.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/describe.h"
#include "platform/core/object.h"

namespace eng {

void Camera::describe(Describer& d) {
  d.field("fieldOfView", fieldOfView);
  d.field("nearClipPlane", nearClipPlane);
  d.field("farClipPlane", farClipPlane);
  d.field("skyTop", skyTop);
  d.field("skyHorizon", skyHorizon);
  d.field("skyGround", skyGround);
  d.field("clearToSky", clearToSky);
  d.field("backgroundColor", backgroundColor);
  d.field("fogStart", fogStart);
  d.field("fogEnd", fogEnd);
}

glm::mat4 Camera::view() const {
  // The camera looks along its +z; GL's eye space looks along -z, hence the
  // flip of z after the inverse of the camera's (unscaled) placement.
  const glm::mat3 r = glm::mat3_cast(transform().rotation());
  const glm::mat3 rt = glm::transpose(r);
  // Inverse of "rotate, then move". Unrotated at z = -10, the camera sees the world origin at z =
  // 10, which the flip makes -10.
  const glm::vec3 t = -(rt * transform().position());
  glm::mat4 v(rt);
  v[3] = glm::vec4(t, 1.0f);
  const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
  return flipZ * v;
}

glm::mat4 Camera::projection(float aspect) const {
  const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
  const float nearZ = std::max(nearClipPlane, 1e-3f);
  // Keeps far beyond near, else the depth range would be empty: near 0.3 and far 0.1 give far
  // 0.303.
  const float farZ = std::max(farClipPlane, nearZ * 1.01f);
  return glm::perspective(glm::radians(fov), std::max(aspect, 1e-3f), nearZ, farZ);
}

bool Camera::worldToScreen(const glm::vec3& world, glm::vec2 screenSize, glm::vec2& pixels) const {
  const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
  const glm::vec4 clip = viewProjection(aspect) * glm::vec4(world, 1.0f);
  // w is the distance along the view axis, so this also avoids dividing by zero; pixels stays
  // untouched.
  if (clip.w <= 1e-6f) return false;
  pixels = glm::vec2((clip.x / clip.w * 0.5f + 0.5f) * screenSize.x, (0.5f - clip.y / clip.w * 0.5f) * screenSize.y);
  return true;
}

}  // namespace eng
