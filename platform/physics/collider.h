#pragma once
// Colliders: the shapes of objects for the physics. A collider on an object
// with a Rigidbody on it or on a parent becomes part of that body; one
// without is a static part of the world. A collider marked isTrigger is a
// trigger volume instead: it pushes nothing and reports every collider of a
// body that enters it to each behaviour on its own object, through
// Behaviour::triggerEntered (once per entry; leaving and coming back reports
// again).
//
// Shape fields (size, center, convex, the mesh) are read when the collider is
// registered; after changing them call refresh(). A MeshCollider also follows
// its mesh: a mesh written through MeshFilter::mesh() is picked up by the next
// physics step.
#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/mesh.h"

class btCollisionShape;
class btCollisionObject;

namespace eng {

class Rigidbody;
class PhysicsWorld;

class Collider : public Behaviour {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger = false;
  // Used when the collider stands alone (static or trigger); a collider that
  // is part of a body collides by the body's layer.
  int layer = 0;

  // The body this collider is part of, or null (static, trigger, not yet
  // registered).
  Rigidbody* attachedRigidbody() const { return body_; }
  // Rebuilds the shape from the current fields.
  void refresh();
  // The box around the shape (and its collision margin) in world axes,
  // where the object stands now (inside a trigger report: at the end of the
  // step). False, with the box untouched, while the collider has no shape.
  bool worldBounds(glm::vec3& min, glm::vec3& max) const;

  void created() override;
  void enabled() override;
  void disabled() override;
  void destroyed() override;

 protected:
  // The shape in the collider's own object space, scaled by `scale` (the
  // object's world scale). Null when there is nothing to collide with.
  virtual std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) = 0;
  // Where the shape's centre sits in the object's local axes (scaled).
  virtual glm::vec3 shapeCenter(const glm::vec3& /*scale*/) const { return glm::vec3(0.0f); }
  // For MeshCollider: true when the mesh changed since the shape was made.
  virtual bool shapeStale() const { return false; }

 private:
  friend class PhysicsWorld;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> own_;  // static or trigger object
  Rigidbody* body_ = nullptr;
  uint64_t id_ = 0;  // registration order; orders reports deterministically
  bool registered_ = false;
  bool reshape_ = true;  // the shape must be made (again) at the next rebuild
  glm::vec3 lastPos_{0.0f};
  glm::quat lastRot_{1.0f, 0.0f, 0.0f, 0.0f};
};

// A box of `size` around `center`, in the object's local axes.
class BoxCollider : public Collider {
  ENG_BEHAVIOUR(BoxCollider)
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  void describe(Describer& d) override;

 protected:
  std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) override;
  glm::vec3 shapeCenter(const glm::vec3& scale) const override { return center * scale; }
};

// The mesh of the MeshFilter on the same object, or `mesh` when set. Static
// mesh colliders collide with the triangles; convex ones (and every mesh
// collider on a body) with the convex hull of the vertices.
class MeshCollider : public Collider {
  ENG_BEHAVIOUR(MeshCollider)
  bool convex = false;
  std::shared_ptr<const MeshData> mesh;
  void describe(Describer& d) override;

 protected:
  std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) override;
  bool shapeStale() const override;

 private:
  std::shared_ptr<const MeshData> source() const;
  std::shared_ptr<const MeshData> builtFrom_;
  uint64_t builtVersion_ = 0;
};

}  // namespace eng
