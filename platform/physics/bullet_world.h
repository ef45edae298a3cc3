#pragma once
// The Bullet world as the game sets it up: one collision configuration,
// dispatcher, broadphase and solver, gravity along -y. PhysicsWorld (the
// engine's subsystem), the dyno and the benchmark's bare step all build their
// world here, so that a car measured on the dyno runs in the same physics as
// the car in a race.
//
// Only .cpp files include this header: it pulls in Bullet.
#include <memory>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace eng {

inline btVector3 toBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 toGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat toGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

class BulletWorld {
 public:
  static constexpr float kGravity = 9.81f;

  BulletWorld();
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  btDiscreteDynamicsWorld& world() { return *world_; }
  const btDiscreteDynamicsWorld& world() const { return *world_; }
  btCollisionDispatcher& dispatcher() { return *dispatcher_; }
  btBroadphaseInterface& broadphase() { return *broadphase_; }

  // One step of exactly dt: no sub-steps and no interpolation, so that equal
  // inputs give equal motion whatever the frame rate.
  void step(float dt) { stepExactly(*world_, dt); }
  static void stepExactly(btDiscreteDynamicsWorld& w, float dt) { w.stepSimulation(dt, 0, dt); }

 private:
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
};

// The closest hit of a ray that skips one body (a car's wheels must not see
// the car) and every object without contact response (trigger volumes).
// Boxes are hit exactly: Bullet's iterative convex cast loses the ray
// against boxes hundreds of metres long, and a road section is one.
struct RayHit {
  btVector3 point;
  btVector3 normal;
  float fraction = 1.0f;  // 0 at from, 1 at to
  const btCollisionObject* object = nullptr;
  int childIndex = -1;    // the compound child hit, or -1
};
bool castRay(const btCollisionWorld& world, const btVector3& from, const btVector3& to, RayHit& hit,
             const btCollisionObject* ignore = nullptr, int mask = -1);
// The same for several rays close together (a car's wheels): one broadphase
// box query around them all, then the exact tests against the few objects it
// returns. found[i] says whether ray i hit, into hits[i].
void castRays(const btCollisionWorld& world, const btVector3* from, const btVector3* to, int count, RayHit* hits,
              bool* found, const btCollisionObject* ignore = nullptr, int mask = -1);

}  // namespace eng
