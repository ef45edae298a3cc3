#include "platform/physics/bullet_world.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

namespace {

// Bullet's default pools hold 4,096 contact manifolds and collision
// algorithms each, several megabytes cleared at start-up; a race has a few
// dozen pairs. Past the pool Bullet allocates one by one, so a bigger scene
// still works.
btDefaultCollisionConstructionInfo poolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

}  // namespace

BulletWorld::BulletWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(poolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {
  world_->setGravity(btVector3(0, -kGravity, 0));
  // Random ordering in the solver would make two equal runs differ.
  world_->getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
}

BulletWorld::~BulletWorld() {
  // The owners of bodies and collision objects remove them first; whatever
  // is left is not ours to delete, only to detach.
  for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i)
    world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
}

namespace {

// Whether a ray may hit the object behind a broadphase proxy.
bool rayMayHit(const btBroadphaseProxy* proxy, const btCollisionObject* skip, int mask) {
  auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (obj == skip || (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
  return (proxy->m_collisionFilterGroup & mask) != 0;
}

// The exact test of one ray against objects' shapes, keeping the closest hit.
class RayTester {
 public:
  RayTester(const btVector3& from, const btVector3& to, RayHit& hit) : from_(from), to_(to), hit_(hit) {
    hit_.fraction = 1.0f;
  }

  void test(const btCollisionObject* obj) { test(obj, obj->getCollisionShape(), obj->getWorldTransform(), -1); }

  bool found = false;

 private:
  void take(const btCollisionObject* obj, float fraction, const btVector3& normal, int child) {
    if (fraction >= hit_.fraction && found) return;
    found = true;
    hit_.fraction = fraction;
    hit_.normal = normal;
    hit_.point = from_.lerp(to_, fraction);
    hit_.object = obj;
    hit_.childIndex = child;
  }

  void test(const btCollisionObject* obj, const btCollisionShape* shape, const btTransform& pose, int child) {
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      testBox(obj, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), pose, child);
    } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        test(obj, compound->getChildShape(i), pose * compound->getChildTransform(i), i);
    } else {
      btCollisionWorld::ClosestRayResultCallback one(from_, to_);
      btCollisionObjectWrapper wrap(nullptr, shape, obj, pose, -1, -1);
      btCollisionWorld::rayTestSingleInternal(btTransform(btMatrix3x3::getIdentity(), from_),
                                              btTransform(btMatrix3x3::getIdentity(), to_), &wrap, one);
      if (one.hasHit()) take(obj, static_cast<float>(one.m_closestHitFraction), one.m_hitNormalWorld, child);
    }
  }

  // The slab test in the box's own axes. A box that is not turned (the
  // road's sections) needs only the shift: the same numbers, to the bit.
  void testBox(const btCollisionObject* obj, const btVector3& half, const btTransform& pose, int child) {
    const bool turned = !(pose.getBasis() == btMatrix3x3::getIdentity());
    btVector3 a, b;
    if (turned) {
      const btTransform inv = pose.inverse();
      a = inv * from_;
      b = inv * to_;
    } else {
      a = from_ - pose.getOrigin();
      b = to_ - pose.getOrigin();
    }
    const btVector3 d = b - a;
    btScalar enter = 0, leave = 1;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
      if (std::abs(d[i]) < btScalar(1e-12)) {
        if (a[i] < -half[i] || a[i] > half[i]) return;
        continue;
      }
      btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
      btScalar s = -1;
      if (t0 > t1) {
        std::swap(t0, t1);
        s = 1;
      }
      if (t0 > enter) {
        enter = t0;
        axis = i;
        sign = s;
      }
      leave = std::min(leave, t1);
      if (enter > leave) return;
    }
    if (axis < 0) return;  // starts inside: not a hit on the surface
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    take(obj, static_cast<float>(enter), turned ? pose.getBasis() * n : n, child);
  }

  btVector3 from_, to_;
  RayHit& hit_;
};

// Walks the broadphase along the ray and tests each candidate's shape.
class RayCollector : public btBroadphaseRayCallback {
 public:
  RayCollector(const btVector3& from, const btVector3& to, const btCollisionObject* skip, int mask, RayHit& hit)
      : tester(from, to, hit), skip_(skip), mask_(mask) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0 ? 1 : 0;
    }
    m_lambda_max = dir.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (rayMayHit(proxy, skip_, mask_)) tester.test(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }

  RayTester tester;

 private:
  const btCollisionObject* skip_;
  int mask_;
};

// The objects whose boxes overlap a box, in the broadphase's order.
class BoxCandidates : public btBroadphaseAabbCallback {
 public:
  BoxCandidates(const btCollisionObject* skip, int mask, std::vector<const btCollisionObject*>& out)
      : skip_(skip), mask_(mask), out_(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    if (rayMayHit(proxy, skip_, mask_)) out_.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }

 private:
  const btCollisionObject* skip_;
  int mask_;
  std::vector<const btCollisionObject*>& out_;
};

}  // namespace

bool castRay(const btCollisionWorld& world, const btVector3& from, const btVector3& to, RayHit& hit,
             const btCollisionObject* ignore, int mask) {
  RayCollector collector(from, to, ignore, mask, hit);
  const_cast<btCollisionWorld&>(world).getBroadphase()->rayTest(from, to, collector);
  return collector.tester.found;
}

void castRays(const btCollisionWorld& world, const btVector3* from, const btVector3* to, int count, RayHit* hits,
              bool* found, const btCollisionObject* ignore, int mask) {
  if (count <= 0) return;
  btVector3 lo = from[0], hi = from[0];
  for (int i = 0; i < count; ++i) {
    lo.setMin(from[i]);
    lo.setMin(to[i]);
    hi.setMax(from[i]);
    hi.setMax(to[i]);
  }
  // One query for all the rays; a car's wheels see the same few boxes.
  thread_local std::vector<const btCollisionObject*> candidates;
  candidates.clear();
  BoxCandidates query(ignore, mask, candidates);
  const_cast<btCollisionWorld&>(world).getBroadphase()->aabbTest(lo, hi, query);
  for (int i = 0; i < count; ++i) {
    RayTester tester(from[i], to[i], hits[i]);
    for (const btCollisionObject* obj : candidates) tester.test(obj);
    found[i] = tester.found;
  }
}

}  // namespace eng
