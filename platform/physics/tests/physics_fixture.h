#pragma once
// Helpers for the physics tests: objects made through templates, so their
// fields are set before their behaviours are created (as in a scene), and a
// behaviour that writes down what the physics reported to it.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/testing.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace eng::testing {

// Records trigger entries (by the entering collider's root tag) and collisions.
class Recorder : public Behaviour {
  ENG_BEHAVIOUR(Recorder)

 public:
  std::vector<std::string> entered;
  std::vector<Collision> hits;
  void triggerEntered(Collider& other) override { entered.push_back(other.object().root().tag); }
  void collided(const Collision& c) override { hits.push_back(c); }
};

class PhysicsTest : public EngineTest {
 protected:
  Object& spawn(const std::string& name, const Template& fill, const glm::vec3& at = glm::vec3(0.0f),
                const glm::quat& rot = glm::quat(1, 0, 0, 0)) {
    Object& o = engine().instantiate(
        [&](Object& root) {
          root.name = name;
          fill(root);
        },
        at, rot);
    return o;
  }
  // A static floor whose top face is at y = 0.
  Object& floor(float halfSize = 50.0f) {
    return spawn(
        "Floor",
        [&](Object& o) {
          auto& box = o.add<BoxCollider>();
          box.size = glm::vec3(halfSize * 2, 1.0f, halfSize * 2);
        },
        glm::vec3(0, -0.5f, 0));
  }
  // A dynamic 1 m cube.
  Object& cube(const glm::vec3& at, float mass = 1.0f) {
    return spawn(
        "Cube",
        [&](Object& o) {
          o.add<BoxCollider>();
          o.add<Rigidbody>().mass = mass;
        },
        at);
  }
  void steps(int n) { frames(n, Time::kFixedStep); }
  PhysicsWorld& world() { return PhysicsWorld::of(engine()); }
};

}  // namespace eng::testing
