#pragma once
// Low-poly cars built from a handful of numbers: a body lofted through
// cross-sections from the tail to the nose, a glass cabin on top, lights,
// and wheels. Each car is facing +z with its origin on the ground midway
// between the axles.
#include <memory>

#include "content/meshes/car_look.h"
#include "platform/core/mesh.h"
#include "platform/render/material.h"

namespace eng {
class Object;
}

namespace eng::content {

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
