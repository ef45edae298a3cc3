// Trigger volumes and collision reports.
#include <gtest/gtest.h>

#include "platform/physics/tests/physics_fixture.h"

namespace eng::testing {
namespace {

class Triggers : public PhysicsTest {
 protected:
  // A trigger 2 m deep across the road at z = 20, with two recorders on it.
  Object& gate() {
    return spawn(
        "Gate",
        [](Object& o) {
          auto& box = o.add<BoxCollider>();
          box.isTrigger = true;
          box.size = glm::vec3(10, 4, 2);
          o.add<Recorder>();
          o.add<Recorder>();
        },
        {0, 1, 20});
  }
  // A weightless car: a root tagged as given with its box on a child.
  Object& car(const std::string& tag, float x) {
    return spawn(
        "Car",
        [&](Object& o) {
          o.tag = tag;
          auto& rb = o.add<Rigidbody>();
          rb.useGravity = false;
          Object* body = o.createChild("Body");
          body->tag = "Untagged";
          body->add<BoxCollider>().size = glm::vec3(1.8f, 1.2f, 4.4f);
        },
        {x, 1, 0});
  }
};

TEST_F(Triggers, AnEntryIsReportedOnceToEveryBehaviourWithTheRootsTag) {
  Object& g = gate();
  Object& c = car("Player", 2.5f);
  c.get<Rigidbody>()->setVelocity({0, 0, 20});
  steps(100);  // 2 s: through the gate and well beyond
  for (Recorder* r : g.getAllInChildren<Recorder>()) EXPECT_EQ(r->entered, (std::vector<std::string>{"Player"}));
}

TEST_F(Triggers, LeavingAndComingBackReportsAgain) {
  Object& g = gate();
  Object& c = car("Opponent", -2.5f);
  auto* rb = c.get<Rigidbody>();
  rb->setVelocity({0, 0, 20});
  steps(75);  // out beyond z = 30
  rb->setVelocity({0, 0, -20});
  steps(75);  // back through it
  EXPECT_EQ(g.get<Recorder>()->entered, (std::vector<std::string>{"Opponent", "Opponent"}));
}

TEST_F(Triggers, AFastCarDoesNotSkipTheGate) {
  Object& g = gate();
  Object& c = car("Player", 0.0f);
  c.get<Rigidbody>()->setVelocity({0, 0, 95});  // 1.9 m a step, faster than any car
  steps(50);
  EXPECT_EQ(g.get<Recorder>()->entered.size(), 1u);
}

TEST_F(Triggers, StaticCollidersAndTriggersNeverReportEachOther) {
  Object& g = gate();
  floor();
  spawn("Wall", [](Object& o) { o.add<BoxCollider>().size = glm::vec3(20); }, {0, 0, 20});
  steps(20);
  EXPECT_TRUE(g.get<Recorder>()->entered.empty());
}

// Colliders without a body rest between steps; what moves or rides on a
// body must still meet them.
TEST_F(Triggers, ATriggerRidingOnACarAndAGateMovedAfterTheStartStillReport) {
  spawn(
      "Wall",
      [](Object& o) {
        o.tag = "Wall";
        o.add<BoxCollider>().size = glm::vec3(1, 4, 1);
      },
      {6, 1, 20});
  Object& c = car("Player", 0.0f);
  Object* sensor = c.createChild("Sensor");
  auto& reach = sensor->add<BoxCollider>();
  reach.isTrigger = true;
  reach.size = glm::vec3(14, 1, 1);  // wide enough to sweep past the wall at x = 6
  sensor->add<Recorder>();
  Object& g = gate();
  steps(1);
  g.transform.setPosition({0, 1, 60});  // moved once the world holds it
  c.get<Rigidbody>()->setVelocity({0, 0, 20});
  steps(200);  // 4 s: past the wall, then through the gate
  EXPECT_EQ(sensor->get<Recorder>()->entered, (std::vector<std::string>{"Wall"}));
  EXPECT_EQ(g.get<Recorder>()->entered, (std::vector<std::string>{"Player"}));
}

TEST_F(Triggers, ACollisionReportsContactsToBothSides) {
  Object& ground = floor();
  ground.add<Recorder>();
  Object& c = cube({0, 1.5f, 0}, 2.0f);
  c.add<Recorder>();
  steps(100);

  auto& groundHits = ground.get<Recorder>()->hits;
  auto& cubeHits = c.get<Recorder>()->hits;
  ASSERT_EQ(groundHits.size(), 1u) << "one report per touch, not one per step";
  ASSERT_EQ(cubeHits.size(), 1u);

  const Collision& onGround = groundHits[0];
  EXPECT_EQ(&onGround.object(), &c);
  EXPECT_EQ(onGround.rigidbody, c.get<Rigidbody>());
  ASSERT_FALSE(onGround.contacts.empty());
  // Normals point from the other collider toward the receiver.
  EXPECT_NEAR(onGround.contacts[0].normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(onGround.contacts[0].point.y, 0.0f, 0.1f) << "the cube's bottom face, sunk in by at most a step";
  EXPECT_LE(std::abs(onGround.contacts[0].point.x), 0.51f);

  const Collision& onCube = cubeHits[0];
  EXPECT_EQ(&onCube.object(), &ground);
  EXPECT_EQ(onCube.rigidbody, nullptr) << "the floor is static";
  ASSERT_FALSE(onCube.contacts.empty());
  EXPECT_NEAR(onCube.contacts[0].normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(onCube.contacts[0].point.y, 0.0f, 0.02f) << "the floor's top face";
  EXPECT_LT(onCube.relativeVelocity.y, -1.0f) << "the cube was falling onto it";
}

TEST_F(Triggers, AKinematicObjectMovedByItsTransformReportsHittingAWall) {
  Object& wall = spawn("Wall", [](Object& o) { o.add<BoxCollider>().size = glm::vec3(10, 10, 1); }, {0, 0, 10});
  Object& ram = spawn("Ram", [](Object& o) {
    o.add<BoxCollider>();
    o.add<Rigidbody>().isKinematic = true;
    o.add<Recorder>();
  });
  for (int i = 0; i < 60; ++i) {
    ram.transform.translate({0, 0, 0.2f});
    steps(1);
  }
  auto& hits = ram.get<Recorder>()->hits;
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(&hits[0].object(), &wall);
  ASSERT_FALSE(hits[0].contacts.empty());
  EXPECT_NEAR(hits[0].contacts[0].normal.z, -1.0f, 1e-3f) << "out of the wall's near face";
  EXPECT_NEAR(hits[0].contacts[0].point.z, 9.5f, 0.05f);
}

}  // namespace
}  // namespace eng::testing
