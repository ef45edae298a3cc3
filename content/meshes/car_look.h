#pragma once
// A car's look as plain numbers: paint, proportions, spoiler. Each car of the
// roster carries one in its record (scripts/state/roster.h), beside its price
// and its engine; car_mesh.h builds the meshes from it. Kept apart from the
// mesh builder so that the record can hold a look without the renderer.
#include <glm/vec3.hpp>

#include "content/meshes/rgb.h"

namespace eng::content {

struct CarLook {
  glm::vec3 paint{0.75f, 0.08f, 0.08f};
  glm::vec3 accent{0.08f, 0.08f, 0.09f};  // sills, lower bumpers, stripes
  glm::vec3 rim{0.75f, 0.76f, 0.78f};
  bool stripes = false;  // twin stripes over hood, roof and deck in the accent colour

  float length = 4.5f;
  float width = 1.9f;  // body, mirrors excluded
  float wheelbase = 2.7f;
  float wheelRadius = 0.34f;
  float wheelWidth = 0.26f;

  float rideHeight = 0.16f;   // underside above the ground
  float beltHeight = 0.88f;   // top of the body sides (deck and shoulder)
  float noseHeight = 0.66f;   // top of the body at the front tip
  float tailHeight = 0.84f;   // top of the body at the rear tip
  float roofHeight = 1.30f;
  // Along the body, from the centre (metres, + toward the nose).
  float windscreenBase = 0.55f;
  float roofFront = -0.05f;
  float roofRear = -0.85f;
  float rearWindowBase = -1.45f;
  float roofWidth = 0.62f;  // share of the body width

  enum class Spoiler { None, Lip, Wing };
  Spoiler spoiler = Spoiler::None;
  bool hoodScoop = false;

  bool operator==(const CarLook&) const = default;
};

}  // namespace eng::content
