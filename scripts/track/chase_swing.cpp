#include "scripts/track/chase_swing.h"

#include <algorithm>
#include <cmath>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "scripts/track/shake_screen.h"

void ChaseSwing::describe(eng::Describer& d) {
  d.field("car", car);
  d.field("shake", shake);
  d.field("offset", offset);
  d.field("rate", rate);
}

glm::vec3 ChaseSwing::swingPoint(const glm::vec3& carPosition, float headingDeg, const glm::vec3& offset) {
  // The heading alone: the car's roll and pitch in the slide would rock the
  // camera with every bump.
  const float a = headingDeg * 3.14159265f / 180.0f;
  const float c = std::cos(a), s = std::sin(a);
  return carPosition + glm::vec3(offset.x * c + offset.z * s, offset.y, -offset.x * s + offset.z * c);
}

void ChaseSwing::afterUpdate() {
  ShakeScreen* turn = shake.get();
  eng::Object* watched = car.get();
  if (!turn || !watched || !turn->drftng) {
    swinging_ = false;
    return;
  }
  const float dt = engine().time.deltaTime();
  if (dt <= 0.0f) return;
  const eng::Transform& c = watched->transform;
  // In the car's frame of reference, not the world's: the car slides on at
  // speed through the spin, and a world glide would trail far behind. The
  // camera turns round the car as far as the car turned since the last
  // frame (the spin is faster than any glide), then glides toward the point
  // behind it.
  const float heading = c.eulerAngles().y;
  if (!swinging_) lastHeading_ = heading;
  swinging_ = true;
  const glm::vec3 turned = swingPoint(glm::vec3(0.0f), heading - lastHeading_, transform().position() - c.position());
  lastHeading_ = heading;
  const glm::vec3 target = swingPoint(glm::vec3(0.0f), heading, offset);
  const float t = std::clamp(rate * dt, 0.0f, 1.0f);
  transform().setPosition(c.position() + turned + (target - turned) * t);
  transform().lookAt(c.position());
}
