#pragma once
// Crash dents: an object carrying this travels at a set velocity along its
// own axes, and whatever it strikes is dented round the first contact point:
// the struck mesh's vertices nearer than the dent radius (the length of the
// velocity) are pushed in along the contact normal, one unit at the point
// itself, falling off linearly to nothing at the radius.
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"

namespace eng {
struct MeshData;
class Transform;
}  // namespace eng

class deformation : public eng::Behaviour {
  ENG_BEHAVIOUR(deformation)

 public:
  glm::vec3 relativeVelocity{0.0f};  // own velocity in its local axes, units/s; its length is the dent radius

  void describe(eng::Describer& d) override;
  void update() override;
  void collided(const eng::Collision& collision) override;

  // Pushes in every vertex of mesh nearer than radius to centre by
  // direction x (1 - distance / radius). All three in the mesh's own space.
  static void dent(eng::MeshData& mesh, const glm::vec3& centre, const glm::vec3& direction, float radius);
};
