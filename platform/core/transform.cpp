#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/object.h"

namespace eng {
namespace {
float wrap360(float deg) {
  // fmod leaves a value within one turn as it is: most are.
  float r = deg > -360.0f && deg < 360.0f ? deg : std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f - 1e-4f) r = 0.0f;  // -0.00001 reads as 0, not 359.99999
  return r + 0.0f;                     // and -0 (asin of a -0) as 0
}

// A wheel or a needle turns about one or two axes; the others stay at zero,
// whose cosine and sine need no call.
void halfTurn(float h, float& c, float& s) {
  if (h == 0.0f) {
    c = 1.0f;
    s = h;  // keeps the sign of a -0, as sin would
  } else {
    c = std::cos(h);
    s = std::sin(h);
  }
}
}  // namespace

float lerpAngle(float from, float to, float t) {
  float delta = std::fmod(to - from, 360.0f);
  if (delta < 0.0f) delta += 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  return from + delta * std::clamp(t, 0.0f, 1.0f);
}

// R = Ry * Rx * Rz: applied to a vector, z turns first, then x, then y. The
// product of the three half-angle turns, written out: wheels, needles and the
// drivers' arms turn this way every frame.
glm::quat quatFromEuler(const glm::vec3& d) {
  const glm::vec3 h = glm::radians(d) * 0.5f;
  float cx, sx, cy, sy, cz, sz;
  halfTurn(h.x, cx, sx);
  halfTurn(h.y, cy, sy);
  halfTurn(h.z, cz, sz);
  // Normalised as the product was: a turn about one axis reads back the
  // same to the last bit (lessons and remarks compare the needle's angle).
  return glm::normalize(glm::quat(cy * cx * cz + sy * sx * sz,    // w
                                  cy * sx * cz + sy * cx * sz,    // x
                                  sy * cx * cz - cy * sx * sz,    // y
                                  cy * cx * sz - sy * sx * cz));  // z
}

glm::vec3 eulerFromQuat(const glm::quat& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[col][row]. For R = Ry Rx Rz:
  //   R(1,2) = -sin x, R(0,2) = sin y cos x, R(2,2) = cos y cos x,
  //   R(1,0) = cos x sin z, R(1,1) = cos x cos z.
  float sx = -m[2][1];
  sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
  float x = std::asin(sx), y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: fold z into y
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

const glm::mat4& Transform::localMatrix() const {
  if (matrixStale_) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    localMatrix_ = glm::scale(m, localScale_);
    matrixStale_ = false;
  }
  return localMatrix_;
}

glm::mat4 Transform::localToWorld() const {
  glm::mat4 m = localMatrix();
  for (Object* p = owner_.parent(); p; p = p->parent()) m = p->transform.localMatrix() * m;
  return m;
}

glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::position() const {
  if (!owner_.parent()) return localPosition_;
  return glm::vec3(owner_.parent()->transform.localToWorld() * glm::vec4(localPosition_, 1.0f));
}

void Transform::setPosition(const glm::vec3& p) {
  if (!owner_.parent()) {
    setLocalPosition(p);
    return;
  }
  setLocalPosition(glm::vec3(owner_.parent()->transform.worldToLocal() * glm::vec4(p, 1.0f)));
}

glm::quat Transform::rotation() const {
  glm::quat q = localRotation_;
  for (Object* p = owner_.parent(); p; p = p->parent()) q = p->transform.localRotation_ * q;
  return q;
}

void Transform::setRotation(const glm::quat& q) {
  if (!owner_.parent()) {
    setLocalRotation(q);
    return;
  }
  setLocalRotation(glm::inverse(owner_.parent()->transform.rotation()) * q);
}

glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale_;
  for (Object* p = owner_.parent(); p; p = p->parent()) s *= p->transform.localScale_;
  return s;
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorld() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocal() * glm::vec4(p, 1.0f));
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 f = target - position();
  if (glm::dot(f, f) < 1e-12f) return;
  f = glm::normalize(f);
  glm::vec3 up = std::fabs(glm::dot(f, glm::normalize(worldUp))) > 0.9999f ? glm::vec3(0, 0, 1) : worldUp;
  // Columns: right, up, forward(+z).
  glm::vec3 r = glm::normalize(glm::cross(up, f));
  glm::vec3 u = glm::cross(f, r);
  setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

}  // namespace eng
