#include "platform/physics/collider.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_world.h"

namespace eng {

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::refresh() {
  reshape_ = true;
  if (auto* w = PhysicsWorld::find(engine())) w->markDirty();
}

bool Collider::worldBounds(glm::vec3& min, glm::vec3& max) const {
  if (!shape_) return false;
  const Transform& t = object().transform;
  const glm::quat r = t.rotation();
  const btTransform pose(toBt(r), toBt(t.position() + r * shapeCenter(t.lossyScale())));
  btVector3 lo, hi;
  // With the shape's collision margin, as the contacts that report
  // trigger entries see it.
  shape_->getAabb(pose, lo, hi);
  min = {lo.x(), lo.y(), lo.z()};
  max = {hi.x(), hi.y(), hi.z()};
  return true;
}

void Collider::created() {}

void Collider::enabled() { PhysicsWorld::of(engine()).add(*this); }

void Collider::disabled() {
  if (auto* w = PhysicsWorld::find(engine())) w->remove(*this);
}

void Collider::destroyed() {
  if (auto* w = PhysicsWorld::find(engine())) w->remove(*this);
}

// ---- BoxCollider -------------------------------------------------------------

void BoxCollider::describe(Describer& d) {
  d.field("isTrigger", isTrigger);
  d.field("center", center);
  d.field("size", size);
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const glm::vec3& scale) {
  const glm::vec3 half = glm::abs(size * scale) * 0.5f;
  return std::make_unique<btBoxShape>(toBt(glm::max(half, glm::vec3(0.001f))));
}

// ---- MeshCollider ------------------------------------------------------------

namespace {

// A triangle shape that owns the arrays it points into, so the two cannot
// come apart.
struct TriangleArrays {
  std::vector<btScalar> vertices;  // x, y, z per vertex, scaled
  std::vector<int> indices;
  btTriangleIndexVertexArray array;
  TriangleArrays(std::vector<btScalar> v, std::vector<int> i)
      : vertices(std::move(v)),
        indices(std::move(i)),
        array(static_cast<int>(indices.size() / 3), indices.data(), static_cast<int>(3 * sizeof(int)),
              static_cast<int>(vertices.size() / 3), vertices.data(), static_cast<int>(3 * sizeof(btScalar))) {}
};

class OwnedTriangleShape : public btBvhTriangleMeshShape {
 public:
  explicit OwnedTriangleShape(std::unique_ptr<TriangleArrays> data)
      : btBvhTriangleMeshShape(&data->array, true), data_(std::move(data)) {}

 private:
  std::unique_ptr<TriangleArrays> data_;
};

std::unique_ptr<btConvexHullShape> hullOf(const std::vector<glm::vec3>& points, const glm::vec3& scale) {
  auto shape = std::make_unique<btConvexHullShape>();
  for (const glm::vec3& p : points) shape->addPoint(toBt(p * scale), false);
  shape->recalcLocalAabb();
  // Big meshes: a reduced hull keeps the contact tests cheap.
  constexpr size_t kMaxHullPoints = 64;
  if (points.size() <= kMaxHullPoints) return shape;
  btShapeHull reduced(shape.get());
  reduced.buildHull(shape->getMargin());
  auto small = std::make_unique<btConvexHullShape>();
  for (int i = 0; i < reduced.numVertices(); ++i) small->addPoint(reduced.getVertexPointer()[i], false);
  small->recalcLocalAabb();
  return small;
}

}  // namespace

void MeshCollider::describe(Describer& d) {
  d.field("isTrigger", isTrigger);
  d.field("convex", convex);
}

std::shared_ptr<const MeshData> MeshCollider::source() const {
  if (mesh) return mesh;
  if (auto* f = object().get<MeshFilter>()) return f->sharedMesh();
  return nullptr;
}

bool MeshCollider::shapeStale() const {
  auto m = source();
  return m != builtFrom_ || (m && m->version != builtVersion_);
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const glm::vec3& scale) {
  builtFrom_ = source();
  builtVersion_ = builtFrom_ ? builtFrom_->version : 0;
  if (!builtFrom_ || builtFrom_->positions.empty()) return nullptr;
  const MeshData& m = *builtFrom_;

  // A mesh on a moving body must be convex in Bullet; a triangle soup
  // there would collide only with its faces.
  if (convex || attachedRigidbody() != nullptr || m.indices.size() < 3) return hullOf(m.positions, scale);

  std::vector<btScalar> vertices;
  vertices.reserve(m.positions.size() * 3);
  for (const glm::vec3& p : m.positions) {
    const glm::vec3 s = p * scale;
    vertices.insert(vertices.end(), {s.x, s.y, s.z});
  }
  std::vector<int> indices;
  const size_t n = m.positions.size();
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    if (m.indices[i] >= n || m.indices[i + 1] >= n || m.indices[i + 2] >= n) continue;
    indices.insert(indices.end(), {static_cast<int>(m.indices[i]), static_cast<int>(m.indices[i + 1]),
                                   static_cast<int>(m.indices[i + 2])});
  }
  if (indices.empty()) {
    Log::warning("MeshCollider on '" + object().name + "': the mesh has no valid triangles");
    return nullptr;
  }
  return std::make_unique<OwnedTriangleShape>(std::make_unique<TriangleArrays>(std::move(vertices), std::move(indices)));
}

}  // namespace eng
