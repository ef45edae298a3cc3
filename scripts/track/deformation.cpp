#include "scripts/track/deformation.h"

#include <glm/geometric.hpp>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/mesh.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"

void deformation::describe(eng::Describer& d) { d.field("relativeVelocity", relativeVelocity); }

void deformation::update() {
  eng::Transform& t = transform();
  t.translate(t.transformDirection(relativeVelocity * engine().time.deltaTime()));
}

void deformation::dent(eng::MeshData& mesh, const glm::vec3& centre, const glm::vec3& direction, float radius) {
  for (glm::vec3& v : mesh.positions) {
    const float d = glm::distance(v, centre);
    if (d < radius) v += direction * (1.0f - d / radius);
  }
  mesh.recomputeBounds();
  // The faces turned by the dent catch the light as they now lie.
  if (!mesh.normals.empty()) mesh.recomputeNormals();
}

void deformation::collided(const eng::Collision& collision) {
  if (!collision.collider || collision.contacts.empty()) return;
  eng::Object& struck = collision.object();
  auto* filter = struck.get<eng::MeshFilter>();
  if (!filter || !filter->sharedMesh()) return;
  const float radius = glm::length(relativeVelocity);
  if (radius <= 0.0f) return;  // no vertex lies nearer than nothing
  const eng::ContactPoint& first = collision.contacts.front();
  // The dent is worked out in the struck mesh's own space: the contact point
  // and the normal go through the inverse of the struck object's transform,
  // the space its vertices are stored in. Taking them into this object's
  // space instead would put the dent where the hit was only when the two
  // objects happened to share a transform; anywhere else it would land off
  // the surface, or nowhere at all.
  const eng::Transform& t = struck.transform;
  const glm::vec3 centre = t.inverseTransformPoint(first.point);
  const glm::vec3 direction = glm::inverse(t.rotation()) * -first.normal;
  dent(filter->mesh(), centre, direction, radius);
}
