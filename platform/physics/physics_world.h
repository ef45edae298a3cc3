#pragma once
// The physics of one engine: a Bullet world stepped at the engine's fixed
// step (0.02 s of game time, so it slows with the time scale and stands still
// at time scale 0). Each Engine gets its own world the first time something
// asks for it, so every test's fresh engine starts with an empty world.
//
// A physics step, as the engine's frame loop runs it:
//   1. registrations: colliders join their bodies, bodies and static
//      colliders enter or leave the world;
//   2. transforms to bodies: field changes are applied, a transform that
//      someone else moved teleports its body, static colliders and triggers
//      follow their objects;
//   3. step listeners (the vehicle package's tyre forces);
//   4. the Bullet step of exactly 0.02 s;
//   5. bodies to transforms; trigger entries and new collisions are noted.
// Then, in afterPhysicsStep, the noted trigger entries and collisions go to
// the behaviours of the objects involved, in a fixed order.
//
// Determinism: no wall clock, no randomised solver order, every list the
// step walks kept in registration order, and a new Bullet world for each
// scene that leaves no body behind.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/subsystem.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace eng {

class Engine;
class Collider;
class Rigidbody;
class BulletWorld;
struct Collision;

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
};

class PhysicsWorld : public Subsystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The engine's world, made on the first call.
  static PhysicsWorld& of(Engine& engine);
  // The engine's world if it has one.
  static PhysicsWorld* find(Engine& engine);

  static constexpr int kLayers = 16;
  // Whether layers a and b collide (both ways); all pairs do by default.
  void setLayersCollide(int a, int b, bool collide);
  bool layersCollide(int a, int b) const;
  // The layers that layer `layer` collides with, as a bit mask.
  int layerMask(int layer) const;

  glm::vec3 gravity() const;
  void setGravity(const glm::vec3& g);

  // Closest collider along the ray (triggers are not hit), within
  // maxDistance, among the layers in layerMask.
  bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
               int layerMask = -1) const;

  // Called each physics step after the transforms reached the bodies and
  // before the Bullet step, in the order added.
  class StepListener {
   public:
    virtual ~StepListener() = default;
    virtual void prePhysicsStep(float dt) = 0;
  };
  void addStepListener(StepListener* l);
  void removeStepListener(StepListener* l);

  // Subsystem.
  void physicsStep(float dt) override;
  void afterPhysicsStep() override;
  void sceneUnloading() override;

  // Registration, from the components' lifecycle steps.
  void add(Collider& c);
  void remove(Collider& c);
  void add(Rigidbody& b);
  void remove(Rigidbody& b);
  void markDirty() { dirty_ = true; }
  // Brings registrations up to date now (a body asked for before the first
  // step, tests).
  void update();

  // For the vehicle package and the benchmark.
  btDiscreteDynamicsWorld& bullet();
  long steps() const { return steps_; }
  size_t bodyCount() const { return bodies_.size(); }
  size_t colliderCount() const { return colliders_.size(); }

 private:
  struct Owner;
  void makeWorld();
  void startFreshWorldIfEmpty();
  void rebuild();
  void detach(Collider& c);
  void rebuildBody(Rigidbody& b);
  void placeStandalone(Collider& c);
  void syncBeforeStep(float dt);
  void writeBack();
  void gatherContacts();
  glm::vec3 velocityBefore(Collider* c) const;
  Collider* colliderOf(const btCollisionObject* obj, int childIndex) const;
  Rigidbody* attachedBodyOf(Collider& c) const;
  int maskFor(int layer) const;

  Engine& engine_;
  std::unique_ptr<BulletWorld> world_;
  std::vector<Rigidbody*> bodies_;    // registration order
  std::vector<Collider*> colliders_;  // registration order
  std::vector<StepListener*> listeners_;
  uint64_t nextId_ = 1;
  bool dirty_ = false;
  bool freshWorldDue_ = false;  // a scene was left: a new Bullet world if nothing is left in it
  long steps_ = 0;
  uint16_t layerMatrix_[kLayers];

  // Pairs by collider ids (lower first for collisions; trigger first for
  // trigger entries), this step's and the last step's.
  using Pair = std::pair<uint64_t, uint64_t>;
  std::set<Pair> triggerPairs_, lastTriggerPairs_;
  std::set<Pair> touchPairs_, lastTouchPairs_;
  struct TriggerEntry {
    Collider* trigger;
    Collider* other;
  };
  struct PendingCollision;
  std::vector<TriggerEntry> pendingTriggers_;
  std::vector<PendingCollision> pendingCollisions_;
  std::map<uint64_t, Collider*> byId_;
};

}  // namespace eng
