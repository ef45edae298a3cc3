#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace eng {

namespace {

// What a Bullet collision object stands for, in its user index; the user
// pointer holds the Rigidbody or the Collider.
enum ObjectKind : int {
  kBodyObject = 1,      // a Rigidbody's compound
  kStaticObject = 2,    // a collider without a body
  kTriggerObject = 3,   // a trigger volume without a body
  kBodyTrigger = 4,     // a trigger volume that rides on a body
};

// Resting contacts hover around zero separation; anything closer than this
// counts as touching.
constexpr float kTouchSlop = 0.01f;

Rigidbody* bodyOfObject(const btCollisionObject* o) {
  if (o->getUserIndex() == kBodyObject) return static_cast<Rigidbody*>(o->getUserPointer());
  if (o->getUserIndex() == kBodyTrigger) return static_cast<Collider*>(o->getUserPointer())->attachedRigidbody();
  return nullptr;
}

// Broadphase pairs worth testing: layers that collide, at least one side
// that moves, never two triggers, never a body with its own trigger.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const int ka = a->getUserIndex(), kb = b->getUserIndex();
    const bool triggerA = ka == kTriggerObject || ka == kBodyTrigger;
    const bool triggerB = kb == kTriggerObject || kb == kBodyTrigger;
    if (triggerA && triggerB) return false;
    Rigidbody* ba = bodyOfObject(a);
    Rigidbody* bb = bodyOfObject(b);
    if (!ba && !bb) return false;
    return ba != bb;
  }
};

btTransform poseOf(const Transform& t, const glm::vec3& offset) {
  const glm::quat r = t.rotation();
  return btTransform(toBt(r), toBt(t.position() + r * offset));
}

}  // namespace

struct PhysicsWorld::PendingCollision {
  Collider* a;
  Collider* b;
  std::vector<ContactPoint> contactsForA;  // normals toward a
  glm::vec3 velocityA{0.0f}, velocityB{0.0f};  // before the step that brought them together
};

Object& Collision::object() const { return collider->object(); }

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
  std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), static_cast<uint16_t>(0xFFFF));
  makeWorld();
}

void PhysicsWorld::makeWorld() {
  const btVector3 gravity = world_ ? world_->world().getGravity() : btVector3(0, -BulletWorld::kGravity, 0);
  world_ = std::make_unique<BulletWorld>();
  world_->world().setGravity(gravity);
  static PairFilter filter;
  world_->world().getPairCache()->setOverlapFilterCallback(&filter);
  // Static colliders move only when the game moves them; those are updated
  // one by one in syncBeforeStep.
  world_->world().setForceUpdateAllAabbs(false);
}

// A scene that leaves nothing in the world behind it hands the next one a
// new Bullet world: no broadphase tree, pair cache or manifold pool shaped
// by the scene before, so a scene steps the same however many ran first.
void PhysicsWorld::sceneUnloading() { freshWorldDue_ = true; }

void PhysicsWorld::startFreshWorldIfEmpty() {
  freshWorldDue_ = false;
  for (Rigidbody* b : bodies_)
    if (b->inWorld_) return;
  for (Collider* c : colliders_)
    if (c->own_ && c->own_->getBroadphaseHandle()) return;
  makeWorld();
}

PhysicsWorld::~PhysicsWorld() {
  // Components outliving the world (engine teardown) must not reach back.
  for (Rigidbody* b : bodies_) {
    if (b->inWorld_) world_->world().removeRigidBody(b->body_.get());
    b->inWorld_ = false;
    b->registered_ = false;
  }
  for (Collider* c : colliders_) {
    if (c->own_ && c->own_->getBroadphaseHandle()) world_->world().removeCollisionObject(c->own_.get());
    c->registered_ = false;
    c->body_ = nullptr;
  }
}

PhysicsWorld& PhysicsWorld::of(Engine& engine) { return engine.subsystem<PhysicsWorld>(); }
PhysicsWorld* PhysicsWorld::find(Engine& engine) { return engine.findSubsystem<PhysicsWorld>(); }

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return world_->world(); }

// ---- layers and gravity ------------------------------------------------------

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) {
    Log::error("physics layers run from 0 to 15; " + std::to_string(a) + " and " + std::to_string(b) +
               " ignored");
    return;
  }
  auto set = [&](int row, int col) {
    layerMatrix_[row] = collide ? (layerMatrix_[row] | (1u << col)) : (layerMatrix_[row] & ~(1u << col));
  };
  set(a, b);
  set(b, a);
  // Filters are fixed when an object enters the broadphase: re-enter all.
  for (Rigidbody* body : bodies_) body->rebuild_ = true;
  for (Collider* c : colliders_)
    if (c->own_ && c->own_->getBroadphaseHandle()) world_->world().removeCollisionObject(c->own_.get());
  dirty_ = true;
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) return false;
  return (layerMatrix_[a] >> b) & 1u;
}

int PhysicsWorld::layerMask(int layer) const { return maskFor(layer); }

int PhysicsWorld::maskFor(int layer) const {
  return (layer >= 0 && layer < kLayers) ? layerMatrix_[layer] : 0;
}

glm::vec3 PhysicsWorld::gravity() const { return toGlm(world_->world().getGravity()); }

void PhysicsWorld::setGravity(const glm::vec3& g) {
  world_->world().setGravity(toBt(g));
  for (Rigidbody* b : bodies_) b->appliedFlags_ = -1;
}

// ---- registration -------------------------------------------------------------

void PhysicsWorld::add(Collider& c) {
  if (c.registered_) return;
  c.registered_ = true;
  c.id_ = nextId_++;
  colliders_.push_back(&c);
  byId_[c.id_] = &c;
  dirty_ = true;
}

void PhysicsWorld::remove(Collider& c) {
  if (!c.registered_) return;
  detach(c);
  c.body_ = nullptr;
  c.registered_ = false;
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
  byId_.erase(c.id_);
  dirty_ = true;
}

void PhysicsWorld::add(Rigidbody& b) {
  if (b.registered_) return;
  b.registered_ = true;
  b.id_ = nextId_++;
  b.rebuild_ = true;
  b.poseKnown_ = false;
  bodies_.push_back(&b);
  dirty_ = true;
}

void PhysicsWorld::remove(Rigidbody& b) {
  if (!b.registered_) return;
  if (b.inWorld_) world_->world().removeRigidBody(b.body_.get());
  b.inWorld_ = false;
  b.registered_ = false;
  for (Collider* c : b.colliders_) c->body_ = nullptr;
  b.colliders_.clear();
  if (b.compound_)
    while (b.compound_->getNumChildShapes() > 0) b.compound_->removeChildShapeByIndex(0);
  // Its colliders stay registered and become static at the rebuild.
  for (Collider* c : colliders_)
    if (c->body_ == &b) c->body_ = nullptr;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end());
  dirty_ = true;
}

Rigidbody* PhysicsWorld::attachedBodyOf(Collider& c) const {
  for (Object* o = &c.object(); o; o = o->parent()) {
    if (auto* b = o->get<Rigidbody>(); b && b->registered_) return b;
  }
  return nullptr;
}

void PhysicsWorld::update() {
  if (dirty_) rebuild();
}

// Takes a collider out of the Bullet world and out of its body's compound,
// so that nothing points at its shape any more.
void PhysicsWorld::detach(Collider& c) {
  if (c.own_ && c.own_->getBroadphaseHandle()) world_->world().removeCollisionObject(c.own_.get());
  Rigidbody* b = c.body_;
  if (!b || std::find(b->colliders_.begin(), b->colliders_.end(), &c) == b->colliders_.end()) return;
  if (b->inWorld_) world_->world().removeRigidBody(b->body_.get());
  b->inWorld_ = false;
  while (b->compound_->getNumChildShapes() > 0) b->compound_->removeChildShapeByIndex(0);
  b->colliders_.clear();
  b->rebuild_ = true;
}

// Works out which collider belongs to which body and puts every body and
// standalone collider into the world with its current shape.
void PhysicsWorld::rebuild() {
  dirty_ = false;
  if (freshWorldDue_) startFreshWorldIfEmpty();
  for (Collider* c : colliders_) {
    Rigidbody* b = attachedBodyOf(*c);
    if (c->body_ == b && !c->reshape_) continue;
    detach(*c);
    c->body_ = b;
    if (b) b->rebuild_ = true;
    if (c->reshape_) {
      c->shape_ = c->makeShape(c->object().transform.lossyScale());
      c->reshape_ = false;
    }
  }
  std::map<Rigidbody*, std::vector<Collider*>> members;
  for (Collider* c : colliders_)
    if (c->body_ && !c->isTrigger) members[c->body_].push_back(c);
  for (Rigidbody* b : bodies_) {
    auto it = members.find(b);
    std::vector<Collider*> want = it == members.end() ? std::vector<Collider*>{} : it->second;
    if (b->rebuild_ || want != b->colliders_ || !b->inWorld_) {
      b->colliders_ = std::move(want);
      rebuildBody(*b);
    }
  }
  for (Collider* c : colliders_)
    if (!c->body_ || c->isTrigger) placeStandalone(*c);
}

void PhysicsWorld::rebuildBody(Rigidbody& b) {
  btDiscreteDynamicsWorld& w = world_->world();
  if (b.inWorld_) w.removeRigidBody(b.body_.get());
  b.inWorld_ = false;
  btCompoundShape& compound = *b.compound_;
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(0);

  const Transform& bt = b.transform();
  const glm::quat inv = glm::inverse(bt.rotation());
  const glm::vec3 origin = bt.position();
  static btSphereShape placeholder(0.01f);  // a body with no collider still needs a shape
  for (Collider* c : b.colliders_) {
    if (!c->shape_) continue;
    const Transform& ct = c->object().transform;
    const glm::quat rot = inv * ct.rotation();
    const glm::vec3 pos = inv * (ct.position() - origin) + rot * c->shapeCenter(ct.lossyScale()) - b.centerOfMass;
    compound.addChildShape(btTransform(toBt(rot), toBt(pos)), c->shape_.get());
  }
  const bool empty = compound.getNumChildShapes() == 0;
  if (empty) compound.addChildShape(btTransform::getIdentity(), &placeholder);
  compound.recalculateLocalAabb();

  int cf = b.body_->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (empty) cf |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  b.body_->setCollisionFlags(cf);
  b.body_->setCollisionShape(&compound);
  b.body_->setUserIndex(kBodyObject);
  b.body_->setUserPointer(&b);

  const float mass = std::max(b.mass, 1e-4f);
  btVector3 inertia = toBt(b.inertia_);
  if (!b.customInertia_) compound.calculateLocalInertia(mass, inertia);
  b.body_->setMassProps(b.isKinematic ? 0.0f : mass, b.isKinematic ? btVector3(0, 0, 0) : inertia);
  b.body_->updateInertiaTensor();
  b.appliedMass_ = b.mass;
  b.appliedCenter_ = b.centerOfMass;
  b.appliedKinematic_ = b.isKinematic;
  b.appliedFlags_ = -1;
  b.rebuild_ = false;
  b.poseKnown_ = false;  // place it from the transform before the next step

  if (b.isActiveAndEnabled()) {
    w.addRigidBody(b.body_.get(), 1 << std::clamp(b.layer, 0, kLayers - 1), maskFor(b.layer));
    b.inWorld_ = true;
  }
}

void PhysicsWorld::placeStandalone(Collider& c) {
  btDiscreteDynamicsWorld& w = world_->world();
  if (!c.shape_) {
    if (c.own_ && c.own_->getBroadphaseHandle()) w.removeCollisionObject(c.own_.get());
    return;
  }
  if (!c.own_) c.own_ = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.own_;
  if (o.getBroadphaseHandle() && o.getCollisionShape() == c.shape_.get()) return;
  if (o.getBroadphaseHandle()) w.removeCollisionObject(&o);
  o.setCollisionShape(c.shape_.get());
  o.setUserPointer(&c);
  o.setUserIndex(c.isTrigger ? (c.body_ ? kBodyTrigger : kTriggerObject) : kStaticObject);
  int cf = btCollisionObject::CF_STATIC_OBJECT;
  if (c.isTrigger) cf |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(cf);
  const Transform& t = c.object().transform;
  o.setWorldTransform(poseOf(t, c.shapeCenter(t.lossyScale())));
  c.lastPos_ = t.position();
  c.lastRot_ = t.rotation();
  const int layer = c.body_ ? c.body_->layer : c.layer;
  w.addCollisionObject(&o, 1 << std::clamp(layer, 0, kLayers - 1), maskFor(layer));
  // Bullet refreshes the box of every awake object each step. A collider
  // without a body only moves when its transform does, and the sync before
  // the step refreshes it then; asleep, it still meets every body (a body
  // never sleeps), as Bullet's own static bodies do. A trigger riding on a
  // body stays awake: it must meet the standalone colliders too.
  if (!c.body_) o.setActivationState(ISLAND_SLEEPING);
}

// ---- the step ----------------------------------------------------------------

void PhysicsWorld::addStepListener(StepListener* l) {
  if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}

void PhysicsWorld::removeStepListener(StepListener* l) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

void PhysicsWorld::physicsStep(float dt) {
  for (Collider* c : colliders_)
    if (!c->reshape_ && c->shapeStale()) {
      c->reshape_ = true;
      dirty_ = true;
    }
  if (dirty_) rebuild();
  syncBeforeStep(dt);
  // A listener may add or remove listeners (a car switched off by another).
  auto listeners = listeners_;
  for (StepListener* l : listeners)
    if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) l->prePhysicsStep(dt);
  if (dirty_) rebuild();
  world_->step(dt);
  ++steps_;
  writeBack();
  gatherContacts();
}

void PhysicsWorld::syncBeforeStep(float /*dt*/) {
  btDiscreteDynamicsWorld& w = world_->world();
  const btVector3 g = w.getGravity();
  for (Rigidbody* b : bodies_) {
    if (b->needsRebuild()) rebuildBody(*b);
    if (!b->inWorld_) continue;
    b->applyProperties(g);
    const Transform& t = b->transform();
    const glm::vec3 pos = t.position();
    const glm::quat rot = t.rotation();
    if (b->isKinematic) {
      // Bullet derives the kinematic velocity from the last pose to this one.
      b->body_->setWorldTransform(poseOf(t, b->centerOfMass));
    } else if (!b->poseKnown_ || pos != b->lastPos_ || rot != b->lastRot_) {
      const btTransform pose = poseOf(t, b->centerOfMass);
      b->body_->setWorldTransform(pose);
      b->body_->setInterpolationWorldTransform(pose);
      w.updateSingleAabb(b->body_.get());
    }
    b->lastPos_ = pos;
    b->lastRot_ = rot;
    b->poseKnown_ = true;
    b->velocityBefore_ = b->velocity();
  }
  for (Collider* c : colliders_) {
    if (!c->own_ || !c->own_->getBroadphaseHandle()) continue;
    const Transform& t = c->object().transform;
    const glm::vec3 pos = t.position();
    const glm::quat rot = t.rotation();
    if (pos == c->lastPos_ && rot == c->lastRot_) continue;
    c->own_->setWorldTransform(poseOf(t, c->shapeCenter(t.lossyScale())));
    w.updateSingleAabb(c->own_.get());
    c->lastPos_ = pos;
    c->lastRot_ = rot;
  }
}

void PhysicsWorld::writeBack() {
  for (Rigidbody* b : bodies_) {
    if (!b->inWorld_ || b->isKinematic) continue;
    const btTransform& pose = b->body_->getWorldTransform();
    const glm::quat rot = glm::normalize(toGlm(pose.getRotation()));
    Transform& t = b->object().transform;
    t.setRotation(rot);
    t.setPosition(toGlm(pose.getOrigin()) - rot * b->centerOfMass);
    // What the transform reads back, rounding and all, is what we compare
    // with before the next step.
    b->lastPos_ = t.position();
    b->lastRot_ = t.rotation();
  }
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject* obj, int childIndex) const {
  const int kind = obj->getUserIndex();
  if (kind == kBodyObject) {
    auto* b = static_cast<Rigidbody*>(obj->getUserPointer());
    if (b->colliders_.size() == 1) return b->colliders_[0];
    if (childIndex >= 0 && childIndex < static_cast<int>(b->colliders_.size())) return b->colliders_[childIndex];
    return nullptr;
  }
  if (kind == kStaticObject || kind == kTriggerObject || kind == kBodyTrigger)
    return static_cast<Collider*>(obj->getUserPointer());
  return nullptr;
}

glm::vec3 PhysicsWorld::velocityBefore(Collider* c) const {
  Rigidbody* b = c->attachedRigidbody();
  return b ? b->velocityBefore_ : glm::vec3(0.0f);
}

void PhysicsWorld::gatherContacts() {
  btCollisionDispatcher& d = world_->dispatcher();
  triggerPairs_.clear();
  touchPairs_.clear();
  std::map<Pair, std::vector<ContactPoint>> contacts;  // by (a, b) ids, normals toward a
  const int n = d.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    // The points were found before the bodies moved in this step; bring
    // them to where the bodies are now.
    m->refreshContactPoints(o0->getWorldTransform(), o1->getWorldTransform());
    const int k0 = o0->getUserIndex(), k1 = o1->getUserIndex();
    const bool t0 = k0 == kTriggerObject || k0 == kBodyTrigger;
    const bool t1 = k1 == kTriggerObject || k1 == kBodyTrigger;
    for (int p = 0; p < m->getNumContacts(); ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      Collider* c0 = colliderOf(o0, pt.m_index0);
      Collider* c1 = colliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      if (t0 || t1) {
        if (pt.getDistance() > 0.0f) continue;
        if (t0) triggerPairs_.insert({c0->id_, c1->id_});
        else triggerPairs_.insert({c1->id_, c0->id_});
        continue;
      }
      if (pt.getDistance() > kTouchSlop) continue;
      // m_normalWorldOnB points from object 1 toward object 0.
      const bool zeroFirst = c0->id_ < c1->id_;
      const Pair key = zeroFirst ? Pair{c0->id_, c1->id_} : Pair{c1->id_, c0->id_};
      touchPairs_.insert(key);
      ContactPoint cp;
      cp.separation = pt.getDistance();
      if (zeroFirst) {
        cp.point = toGlm(pt.getPositionWorldOnB());
        cp.normal = toGlm(pt.m_normalWorldOnB);
        cp.thisCollider = c0;
        cp.otherCollider = c1;
      } else {
        cp.point = toGlm(pt.getPositionWorldOnA());
        cp.normal = -toGlm(pt.m_normalWorldOnB);
        cp.thisCollider = c1;
        cp.otherCollider = c0;
      }
      contacts[key].push_back(cp);
    }
  }
  auto byId = [this](uint64_t id) -> Collider* {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
  };
  for (const Pair& p : triggerPairs_) {
    Collider* t = byId(p.first);
    Collider* o = byId(p.second);
    if (t && o && !lastTriggerPairs_.count(p)) pendingTriggers_.push_back({t, o});
  }
  for (const Pair& p : touchPairs_) {
    Collider* a = byId(p.first);
    Collider* b = byId(p.second);
    if (a && b && !lastTouchPairs_.count(p))
      pendingCollisions_.push_back({a, b, std::move(contacts[p]), velocityBefore(a), velocityBefore(b)});
  }
  std::swap(triggerPairs_, lastTriggerPairs_);
  std::swap(touchPairs_, lastTouchPairs_);
}

namespace {

// Every live behaviour on the object, held so that a callback destroying or
// adding behaviours does not disturb the walk.
template <class Fn>
void forBehaviours(Object& o, Fn fn) {
  auto list = o.behaviours();
  for (auto& b : list)
    if (!b->isDestroyed() && b->isActiveAndEnabled()) fn(*b);
}


}  // namespace

void PhysicsWorld::afterPhysicsStep() {
  auto triggers = std::move(pendingTriggers_);
  pendingTriggers_.clear();
  auto collisions = std::move(pendingCollisions_);
  pendingCollisions_.clear();

  for (const TriggerEntry& e : triggers) {
    // An earlier callback may have switched either side off.
    if (!e.trigger->registered_ || !e.other->registered_) continue;
    forBehaviours(e.trigger->object(), [&](Behaviour& b) { b.triggerEntered(*e.other); });
  }

  for (PendingCollision& pc : collisions) {
    if (!pc.a->registered_ || !pc.b->registered_) continue;
    // Each side's view: the other collider, normals toward the receiver.
    auto deliver = [](Collider* self, Collider* other, const Collision& c) {
      forBehaviours(self->object(), [&](Behaviour& b) { b.collided(c); });
      if (Rigidbody* body = self->attachedRigidbody(); body && &body->object() != &self->object())
        forBehaviours(body->object(), [&](Behaviour& b) { b.collided(c); });
      (void)other;
    };
    Collision forA;
    forA.collider = pc.b;
    forA.rigidbody = pc.b->attachedRigidbody();
    forA.contacts = pc.contactsForA;
    forA.relativeVelocity = pc.velocityA - pc.velocityB;
    Collision forB;
    forB.collider = pc.a;
    forB.rigidbody = pc.a->attachedRigidbody();
    forB.relativeVelocity = -forA.relativeVelocity;
    for (const ContactPoint& cp : pc.contactsForA) {
      ContactPoint q = cp;
      q.normal = -cp.normal;
      q.thisCollider = cp.otherCollider;
      q.otherCollider = cp.thisCollider;
      // The point on a's surface, to stay "on the other collider".
      q.point = cp.point + cp.normal * cp.separation;
      forB.contacts.push_back(q);
    }
    deliver(pc.a, pc.b, forA);
    if (pc.a->registered_ && pc.b->registered_) deliver(pc.b, pc.a, forB);
  }
}

// ---- queries -----------------------------------------------------------------

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                           int layerMask) const {
  const float len = glm::length(direction);
  if (len <= 0.0f || maxDistance <= 0.0f) return false;
  const glm::vec3 dir = direction / len;
  RayHit h;
  const btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
  if (!castRay(world_->world(), from, to, h, nullptr, layerMask)) return false;
  hit.point = toGlm(h.point);
  hit.normal = toGlm(h.normal);
  hit.distance = h.fraction * maxDistance;
  hit.collider = colliderOf(h.object, h.childIndex);
  return true;
}

}  // namespace eng
