// Bodies: the fixed step and the time scale, transforms and bodies in step,
// the constraint locks, layers.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/tests/physics_fixture.h"

namespace eng::testing {
namespace {

using Bodies = PhysicsTest;

// A fixed step is 0.02 s and each frame here lasts one. At half speed ten frames add only 0.1 s of
// scaled time, which is five steps, so the count goes from 10 to 15.
TEST_F(Bodies, StepsAtTheFixedStepScaledByTheTimeScale) {
  cube({0, 100, 0});
  steps(10);
  EXPECT_EQ(world().steps(), 10);

  engine().time.setTimeScale(0.0f);
  steps(10);
  EXPECT_EQ(world().steps(), 10) << "frozen: no physics step";

  engine().time.setTimeScale(0.5f);
  steps(10);
  EXPECT_EQ(world().steps(), 15) << "half speed: a step every other frame";
}

TEST_F(Bodies, FallsUnderGravityAndRestsOnTheFloor) {
  floor();
  Object& c = cube({0, 3, 0});
  steps(10);  // 0.2 s of free fall: about g t^2 / 2 = 0.2 m
  // The formula gives a drop of 0.196 m. Ten discrete steps that update the velocity before the
  // position give about 0.216 m, and the tolerance has to cover that difference.
  EXPECT_NEAR(c.transform.position().y, 3.0f - 0.5f * 9.81f * 0.04f, 0.03f);
  steps(150);
  EXPECT_NEAR(c.transform.position().y, 0.5f, 0.03f) << "the cube's half height above the floor top";
  EXPECT_LT(glm::length(c.get<Rigidbody>()->velocity()), 0.05f);
}

TEST_F(Bodies, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
  Object& c = spawn("Puck", [](Object& o) {
    o.add<BoxCollider>();
    auto& rb = o.add<Rigidbody>();
    rb.useGravity = false;
  });
  auto* rb = c.get<Rigidbody>();
  rb->setVelocity({0, 0, 10});
  // Five steps are 0.1 s, so 10 m/s carries the body 1 m.
  steps(5);
  EXPECT_NEAR(c.transform.position().z, 1.0f, 1e-3f) << "the body's motion reaches the transform";

  // The jump must reach the body before the step moves it: z ends at 100 + 10 * 0.02 = 100.2. A
  // lost velocity would leave it at 100, and a lost teleport near 1.2.
  c.transform.setPosition({7, 0, 100});
  steps(1);
  EXPECT_NEAR(c.transform.position().x, 7.0f, 1e-4f);
  EXPECT_NEAR(c.transform.position().z, 100.2f, 1e-3f);
  EXPECT_NEAR(rb->velocity().z, 10.0f, 1e-3f);

  c.transform.setEulerAngles({0, 90, 0});
  steps(1);
  EXPECT_NEAR(c.transform.eulerAngles().y, 90.0f, 1e-2f) << "a turned transform turns the body";
}

// One row per lock: the push that it must stop, the push that it must let through.
struct LockCase {
  const char* name;
  // kFreeze bits joined with |, copied as they are into the body's constraints.
  int flags;
  glm::vec3 velocity;       // given to the body (m/s)
  glm::vec3 spin;           // given to the body (deg/s)
  glm::vec3 stillPosition;  // position components that must not move (1 = checked)
  glm::vec3 stillRotation;  // Euler components that must not move (1 = checked)
  glm::vec3 movingPosition; // must move
  glm::vec3 movingRotation;
};

// Each row gets a start velocity and spin, then a push and a torque on every step, so a lock has
// to hold against both. A component that is zero in both the still and the moving masks is not
// checked.
TEST_F(Bodies, LocksHoldTheirAxesAndFreeTheOthers) {
  const LockCase cases[] = {
      {"x position", kFreezePositionX, {3, 0, 5}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 0}},
      {"y rotation", kFreezeRotationY, {0, 0, 0}, {0, 90, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}},
      {"y rotation keeps x rotation", kFreezeRotationY, {0, 0, 0}, {45, 90, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 0},
       {1, 0, 0}},
      {"x position and y rotation", kFreezePositionX | kFreezeRotationY, {3, 0, 5}, {0, 90, 0}, {1, 0, 0},
       {0, 1, 0}, {0, 0, 1}, {0, 0, 0}},
      {"all", kFreezeAll, {3, 2, 5}, {30, 90, 20}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}},
      {"none", kFreeAll, {3, 0, 5}, {0, 90, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 1}, {0, 1, 0}},
  };
  for (const LockCase& lc : cases) {
    SCOPED_TRACE(lc.name);
    Object& c = spawn("Body", [&](Object& o) {
      o.add<BoxCollider>();
      auto& rb = o.add<Rigidbody>();
      rb.useGravity = false;
      rb.angularDrag = 0.0f;
      rb.constraints = lc.flags;
    });
    auto* rb = c.get<Rigidbody>();
    // With gravity off and no velocity yet, the body is still at the origin after this step, so
    // the checks below can compare its position and angles with zero.
    steps(1);
    rb->setVelocity(lc.velocity);
    rb->setAngularVelocity(lc.spin);
    // Twenty steps are 0.4 s: 5 m/s along z covers 2 m and 45 deg/s about x turns 18 degrees, well
    // above the 0.5 m and 5 degree thresholds.
    for (int i = 0; i < 20; ++i) {
      rb->addForce(glm::vec3(50, 0, 0));
      rb->addTorque(glm::vec3(0, 5, 0));
      steps(1);
    }
    const glm::vec3 p = c.transform.position();
    const glm::vec3 e = c.transform.eulerAngles();
    for (int k = 0; k < 3; ++k) {
      // The shorter way round the circle: 350 degrees counts as a turn of 10. Without it a tiny
      // negative turn, read as 359.99, would fail the check for a still axis.
      const float turned = std::min(e[k], 360.0f - e[k]);
      if (lc.stillPosition[k] > 0) {
        EXPECT_NEAR(p[k], 0.0f, 1e-4f) << "axis " << k;
      }
      if (lc.stillRotation[k] > 0) {
        EXPECT_NEAR(turned, 0.0f, 1e-2f) << "axis " << k;
      }
      if (lc.movingPosition[k] > 0) {
        EXPECT_GT(std::abs(p[k]), 0.5f) << "axis " << k;
      }
      if (lc.movingRotation[k] > 0) {
        EXPECT_GT(turned, 5.0f) << "axis " << k;
      }
    }
    // Every case spawns at the origin. The fully locked body never leaves it, so if it stayed, the
    // next case's body would start inside it and be pushed away.
    engine().destroy(c);
    frames(1, 0.0f);
  }
}

TEST_F(Bodies, LocksReadAndWriteAsFlags) {
  Object& c = cube({0, 10, 0});
  auto* rb = c.get<Rigidbody>();
  rb->constraints = kFreezePositionX | kFreezeRotationY;
  EXPECT_TRUE(rb->hasConstraint(kFreezePositionX));
  EXPECT_TRUE(rb->hasConstraint(kFreezeRotationY));
  EXPECT_FALSE(rb->hasConstraint(kFreezeRotationX));
  rb->setConstraint(kFreezeRotationY, false);  // the drift frees the turn, keeping the lane
  EXPECT_EQ(rb->constraints, kFreezePositionX);

  // The lock was just released, so this spin is accepted. No step runs before the velocity is read
  // back, so the zero must come from setConstraint itself.
  rb->setAngularVelocity({0, 90, 0});
  rb->setConstraint(kFreezeRotationY, true);  // a new lock stops the turn at once
  EXPECT_NEAR(rb->angularVelocity().y, 0.0f, 1e-6f);
}

// Two cubes fall from the same height onto one floor, 3 m apart so that they cannot touch. The
// solid one shows that the floor still holds the layers left enabled.
TEST_F(Bodies, LayersThatDoNotCollidePassThrough) {
  floor();
  world().setLayersCollide(0, 3, false);
  Object& ghost = spawn(
      "Ghost",
      [](Object& o) {
        o.add<BoxCollider>();
        o.add<Rigidbody>().layer = 3;
      },
      {0, 2, 0});
  Object& solid = cube({3, 2, 0});
  // 60 steps are 1.2 s, a free fall of about 7 m. The ghost ends near y = -5, while the solid cube
  // needs only about 0.55 s to land.
  steps(60);
  EXPECT_LT(ghost.transform.position().y, -1.0f) << "fell through the floor";
  EXPECT_NEAR(solid.transform.position().y, 0.5f, 0.03f);
}

// The root has a body but no collider of its own, so it can come to rest only if the child's box
// acts for it.
TEST_F(Bodies, ChildCollidersJoinTheParentsBody) {
  floor();
  Object& car = spawn(
      "Car",
      [](Object& o) {
        o.add<Rigidbody>().mass = 10.0f;
        Object* wheel = o.createChild("Low");
        wheel->transform.setLocalPosition({0, -1.0f, 0});
        wheel->add<BoxCollider>();
      },
      {0, 5, 0});
  steps(150);
  // The child's box is 1 m below the root and rests on the floor.
  EXPECT_NEAR(car.transform.position().y, 1.5f, 0.03f);
  // The collider on the child must name the parent's body as its own, since the child has none.
  auto* box = car.child("Low")->get<BoxCollider>();
  EXPECT_EQ(box->attachedRigidbody(), car.get<Rigidbody>());
}

// The zone spans y = 3 to 7, right in the ray's way. A ray that counted triggers would stop after
// 3 m instead of reaching the floor at 10 m.
TEST_F(Bodies, RaycastFindsTheClosestColliderButNoTrigger) {
  floor();
  spawn(
      "Zone",
      [](Object& o) {
        auto& t = o.add<BoxCollider>();
        t.isTrigger = true;
        t.size = glm::vec3(4);
      },
      {0, 5, 0});
  steps(1);
  RaycastHit hit;
  ASSERT_TRUE(world().raycast({0, 10, 0}, {0, -1, 0}, 20.0f, hit));
  EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  EXPECT_EQ(hit.collider->object().name, "Floor");
  EXPECT_FALSE(world().raycast({0, 10, 0}, {0, 1, 0}, 20.0f, hit));
}

TEST_F(Bodies, RaycastHitsALongRoadSectionExactly) {
  // Bullet's own ray test loses the ray on boxes this long.
  spawn("Section", [](Object& o) { o.add<BoxCollider>().size = glm::vec3(30, 1, 1000); }, {0, -0.5f, 300});
  steps(1);
  // The box runs from z = -200 to 800 and its top is at y = 0. The samples include points near
  // both ends, and each ray reaches down to y = -0.34, past the top face.
  for (float z : {-150.0f, 0.0f, 420.0f, 790.0f}) {
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({2.5f, 0.62f, z}, {0, -1, 0}, 0.96f, hit)) << "at z = " << z;
    EXPECT_NEAR(hit.distance, 0.62f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
  }
  RaycastHit miss;
  EXPECT_FALSE(world().raycast({2.5f, 0.62f, 820.0f}, {0, -1, 0}, 0.96f, miss)) << "past its end";

  // A turned box is hit on its turned face: a 2 m cube at x = 10, turned
  // 45 degrees about y, shows its edge toward -x at 10 - sqrt(2).
  Object& crate = spawn("Crate", [](Object& o) { o.add<BoxCollider>().size = glm::vec3(2); }, {10, 5, 0});
  crate.transform.setEulerAngles({0, 45, 0});
  steps(1);
  RaycastHit hit;
  // The ray runs at z = 0.5, beside the edge at z = 0, because the normal on the edge itself would
  // be ambiguous. The face recedes 0.5 m in x over that distance, so the hit is at about x =
  // 9.086.
  ASSERT_TRUE(world().raycast({0, 5, 0.5f}, {1, 0, 0}, 20.0f, hit));
  EXPECT_NEAR(hit.point.x, 10.0f - std::sqrt(2.0f) + 0.5f, 1e-3f) << "half a metre off the edge, on the face";
  EXPECT_NEAR(hit.normal.x, -std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(hit.normal.z, std::sqrt(0.5f), 1e-4f);
}

// The first check must use find, which may return null. The fixture's world() returns a reference
// and so needs a world to exist, which would spoil the check.
TEST_F(Bodies, TheWorldIsMadeForItsEngineOnFirstUse) {
  EXPECT_EQ(PhysicsWorld::find(engine()), nullptr) << "a fresh engine starts without a world";
  cube({0, 1, 0});
  ASSERT_NE(PhysicsWorld::find(engine()), nullptr);
  steps(1);
  EXPECT_EQ(world().bodyCount(), 1u);
}

}  // namespace
}  // namespace eng::testing
