#pragma once
// Low-poly cars built from a handful of numbers: a body lofted through
// cross-sections from the tail to the nose, a glass cabin on top, lights,
// and wheels. Each car is facing +z with its origin on the ground midway
// between the axles.
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "platform/core/mesh.h"
#include "platform/render/material.h"

namespace eng {
class Object;
}

namespace eng::content {

struct CarLook {
  std::string name = "coupe";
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
};

// The ten looks of the car roster, by roster index (0 = the starter car);
// other indices wrap around.
const CarLook& carLook(int rosterIndex);

struct CarMeshes {
  std::shared_ptr<MeshData> body;    // painted shell, trim and mirrors
  std::shared_ptr<MeshData> glass;   // windscreen, side and rear windows
  std::shared_ptr<MeshData> lights;  // head and tail lights (drawn unlit)
  std::shared_ptr<MeshData> wheel;   // one wheel, axle along x, centred
};

CarMeshes buildCarMeshes(const CarLook& look);

// The materials that suit each part.
Material paintMaterial();
Material glassMaterial();
Material lightMaterial();
Material wheelMaterial();

// Adds the visible car below `root`: children "body", "glass", "lights" and
// "wheelFL", "wheelFR", "wheelRL", "wheelRR" (each wheel an object of its own
// so it can spin), and a BlobShadow on root. The meshes of one look are made
// once and shared.
void addCarModel(Object& root, const CarLook& look);

}  // namespace eng::content
