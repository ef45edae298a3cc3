#pragma once
// How a mesh's surface looks. Plain values; each MeshRenderer holds its own.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace eng {

struct Material {
  glm::vec4 color{1.0f};     // multiplies the vertex colours; alpha < 1 blends
  bool vertexColors = true;  // use the mesh's per-vertex colours
  bool unlit = false;        // colour as is, no light (signs, lamps, markings)
  glm::vec3 emissive{0.0f};  // added after lighting, unaffected by fog's darkening
  float specular = 0.0f;     // strength of the sun's highlight, 0..1
  float gloss = 32.0f;       // highlight tightness (Blinn exponent)
  float reflectivity = 0.0f; // mirror of the sky at grazing angles (car paint, glass)
  float grain = 0.0f;        // procedural surface noise 0..1 (asphalt, grass)
  bool fog = true;
  bool doubleSided = false;
};

}  // namespace eng
