#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/core/testing.h"

namespace eng {
namespace {

void expectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-3f)))
      << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

TEST(Euler, RoundTripsAndReadsBackInZeroTo360) {
  struct Case {
    glm::vec3 in, out;
  };
  for (Case c : {Case{{0, 0, 0}, {0, 0, 0}}, Case{{0, 90, 0}, {0, 90, 0}}, Case{{0, -90, 0}, {0, 270, 0}},
                 Case{{10, 20, 30}, {10, 20, 30}}, Case{{0, 0, -5}, {0, 0, 355}}, Case{{0, 180, 0}, {0, 180, 0}},
                 Case{{350, 400, 0}, {350, 40, 0}}}) {
    const glm::vec3 e = eulerFromQuat(quatFromEuler(c.in));
    expectNear(e, c.out, "euler");
    // A zero reads back as 0, never -0 (which the script would print as "-0").
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(std::signbit(e[i])) << "axis " << i << " of (" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")";
  }
}

TEST(Euler, AxesFollowTheHouseConvention) {
  // A positive turn about y takes +z toward +x; z applies first, then x, then y.
  expectNear(quatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0}, "y turn");
  glm::quat zThenY = quatFromEuler({0, 90, 90});
  expectNear(zThenY * glm::vec3(1, 0, 0), quatFromEuler({0, 90, 0}) * (quatFromEuler({0, 0, 90}) * glm::vec3(1, 0, 0)),
             "order");
}

TEST(Euler, LerpAngleTakesTheShorterWayRound) {
  struct Case {
    float from, to, t, out;
  };
  for (Case c : {Case{10, 50, 0.5f, 30}, Case{350, 10, 0.5f, 360}, Case{10, 350, 0.5f, 0}, Case{0, 720, 1, 0},
                 Case{0, 180, 0.5f, 90}, Case{0, -180, 0.5f, 90}, Case{180, 0, 0.5f, 270},  // opposite: the positive way
                 Case{0, 90, 2, 90}, Case{0, 90, -1, 0}, Case{-30, 30, 0.25f, -15}}) {  // t held in 0..1
    EXPECT_NEAR(lerpAngle(c.from, c.to, c.t), c.out, 1e-4f) << c.from << " to " << c.to << " by " << c.t;
  }
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, ChildFollowsParentAndReparentingKeepsTheWorldPose) {
  Object& parent = engine().createObject("P");
  parent.transform.setPosition({10, 0, 0});
  parent.transform.setEulerAngles({0, 90, 0});
  Object& child = engine().createObject("C", &parent);
  child.transform.setLocalPosition({0, 0, 2});  // two metres ahead of the parent
  expectNear(child.transform.position(), {12, 0, 0}, "world position");
  expectNear(child.transform.forward(), {1, 0, 0}, "forward");
  expectNear(child.transform.eulerAngles(), {0, 90, 0}, "world euler");

  child.setParent(nullptr, true);  // detach keeping the world pose
  expectNear(child.transform.position(), {12, 0, 0}, "after detach");
  expectNear(child.transform.eulerAngles(), {0, 90, 0}, "after detach euler");
  child.setParent(&parent, true);  // attach keeping it too
  expectNear(child.transform.localPosition(), {0, 0, 2}, "after attach");

  child.setParent(nullptr, false);  // local values kept instead
  expectNear(child.transform.position(), {0, 0, 2}, "without keep");

  parent.transform.setLocalScale({2, 2, 2});
  child.setParent(&parent, true);
  expectNear(child.transform.position(), {0, 0, 2}, "scaled parent");
  expectNear(child.transform.lossyScale(), {1, 1, 1}, "scale kept");
}

TEST_F(TransformTest, SetWorldPositionUnderARotatedParentAndLookAt) {
  Object& parent = engine().createObject("P");
  parent.transform.setEulerAngles({0, 180, 0});
  Object& child = engine().createObject("C", &parent);
  child.transform.setPosition({0, 0, 5});
  expectNear(child.transform.localPosition(), {0, 0, -5}, "local behind a turned parent");
  child.transform.lookAt({0, 0, 10});
  expectNear(child.transform.forward(), {0, 0, 1}, "looks at the target");
}

// The local matrix is kept between changes: every way of moving, turning or
// scaling must give the matrix made afresh from the new values, bit for bit.
TEST_F(TransformTest, KeptLocalMatrixFollowsEveryChange) {
  struct Case {
    const char* what;
    std::function<void(Transform&)> change;
  };
  const std::vector<Case> cases = {
      {"setLocalPosition", [](Transform& t) { t.setLocalPosition({1, 2, 3}); }},
      {"setLocalRotation", [](Transform& t) { t.setLocalRotation(quatFromEuler({10, 20, 30})); }},
      {"setLocalEulerAngles", [](Transform& t) { t.setLocalEulerAngles({0, 45, 0}); }},
      {"setLocalScale", [](Transform& t) { t.setLocalScale({2, 1, 0.5f}); }},
      {"setPosition", [](Transform& t) { t.setPosition({-4, 0, 9}); }},
      {"setRotation", [](Transform& t) { t.setRotation(quatFromEuler({0, 0, 60})); }},
      {"setEulerAngles", [](Transform& t) { t.setEulerAngles({5, 0, 0}); }},
      {"translate", [](Transform& t) { t.translate({0, 1, 0}); }},
      {"rotate", [](Transform& t) { t.rotate({0, 30, 0}); }},
      {"lookAt", [](Transform& t) { t.lookAt({7, 3, -2}); }},
  };
  Object& parent = engine().createObject("P");
  parent.transform.setPosition({3, 0, 0});
  parent.transform.setEulerAngles({0, 90, 0});
  for (bool underParent : {false, true}) {
    Object& o = engine().createObject("O", underParent ? &parent : nullptr);
    Transform& t = o.transform;
    for (const Case& c : cases) {
      const glm::mat4 before = t.localMatrix();  // kept from here on
      c.change(t);
      glm::mat4 fresh = glm::translate(glm::mat4(1.0f), t.localPosition());
      fresh *= glm::mat4_cast(t.localRotation());
      fresh = glm::scale(fresh, t.localScale());
      EXPECT_EQ(t.localMatrix(), fresh) << c.what << (underParent ? " under a parent" : "");
      EXPECT_NE(t.localMatrix(), before) << c.what << " changed nothing";
    }
  }
}

TEST_F(TransformTest, SiblingIndexOrdersChildren) {
  Object& p = engine().createObject("P");
  Object& a = *p.createChild("A");
  Object& b = *p.createChild("B");
  Object& c = *p.createChild("C");
  EXPECT_EQ(c.siblingIndex(), 2);
  c.setSiblingIndex(0);
  EXPECT_EQ(p.children()[0]->name, "C");
  EXPECT_EQ(a.siblingIndex(), 1);
  a.setSiblingIndex(99);  // clamped to the last place
  EXPECT_EQ(p.children().back().get(), &a);
  EXPECT_EQ(b.siblingIndex(), 1);
}

}  // namespace
}  // namespace eng
