#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/mesh.h"
#include "platform/core/testing.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "scripts/track/deformation.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A row of vertices along the mesh's local x at 0, 0.5, 1, 1.5 and 2 units,
// and one off to the side.
std::shared_ptr<const eng::MeshData> row() {
  auto m = std::make_shared<eng::MeshData>();
  m->positions = {{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}, {1.5f, 0, 0}, {2, 0, 0}, {0, 3, 0}};
  m->indices = {0, 1, 5, 1, 2, 5, 2, 3, 5, 3, 4, 5};
  m->recomputeBounds();
  return m;
}

class Dents : public eng::EngineTest {
 protected:
  // The struck object stands apart from the one carrying deformation, turned
  // a quarter round: its mesh's space is its own, not the carrier's.
  Dents() {
    struck = &engine().createObject("Crate");
    struck->transform.setPosition({10.0f, 1.0f, -4.0f});
    struck->transform.setEulerAngles({0.0f, 90.0f, 0.0f});
    struck->add<eng::MeshFilter>(asset);
    collider = &struck->add<eng::BoxCollider>();
    twin = &engine().createObject("SameCrate");
    twin->add<eng::MeshFilter>(asset);
    carrier = &engine().createObject("Knocker");
    carrier->transform.setPosition({-3.0f, 0.0f, 7.0f});
    dents = &carrier->add<deformation>();
  }

  // A hit at the struck mesh's local point, with the contact normal (world)
  // pointing out of the struck surface toward the carrier.
  void hit(const glm::vec3& localPoint, const glm::vec3& worldNormal) {
    eng::Collision c;
    c.collider = collider;
    eng::ContactPoint p;
    p.point = struck->transform.transformPoint(localPoint);
    p.normal = worldNormal;
    c.contacts.push_back(p);
    dents->collided(c);
  }
  glm::vec3 moved(size_t i) const {
    return struck->get<eng::MeshFilter>()->sharedMesh()->positions[i] - asset->positions[i];
  }

  std::shared_ptr<const eng::MeshData> asset = row();
  eng::Object* struck = nullptr;
  eng::Object* twin = nullptr;
  eng::Object* carrier = nullptr;
  eng::BoxCollider* collider = nullptr;
  deformation* dents = nullptr;
};

TEST_F(Dents, TheVertexAtTheHitGoesInOneUnitFallingOffToNothingAtTheRadius) {
  dents->relativeVelocity = {0.0f, 0.0f, 2.0f};  // radius 2
  // Struck at the mesh's first vertex; the surface faces world +x there.
  hit({0, 0, 0}, {1, 0, 0});
  // The dent goes along the negated normal, into the struck object: world -x,
  // which in the quarter-turned mesh's own axes is +z.
  const glm::vec3 in = glm::inverse(struck->transform.rotation()) * glm::vec3(-1, 0, 0);
  struct Case {
    size_t vertex;
    float depth;
  };
  const Case cases[] = {{0, 1.0f}, {1, 0.75f}, {2, 0.5f}, {3, 0.25f}, {4, 0.0f}, {5, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vertex);
    const glm::vec3 d = moved(c.vertex);
    EXPECT_NEAR(d.x, in.x * c.depth, 1e-4f);
    EXPECT_NEAR(d.y, in.y * c.depth, 1e-4f);
    EXPECT_NEAR(d.z, in.z * c.depth, 1e-4f);
  }
  // The bounds follow the dented vertices.
  const auto& mesh = *struck->get<eng::MeshFilter>()->sharedMesh();
  EXPECT_NEAR(in.z < 0.0f ? mesh.boundsMin.z : mesh.boundsMax.z, in.z, 1e-4f);
}

TEST_F(Dents, OtherObjectsSharingTheMeshAreUntouched) {
  dents->relativeVelocity = {0.0f, 0.0f, 2.0f};
  const std::vector<glm::vec3> before = asset->positions;
  hit({1, 0, 0}, {1, 0, 0});
  ASSERT_TRUE(struck->get<eng::MeshFilter>()->hasOwnMesh());
  EXPECT_NE(struck->get<eng::MeshFilter>()->sharedMesh()->positions[2], before[2]) << "the struck crate is dented";
  EXPECT_EQ(twin->get<eng::MeshFilter>()->sharedMesh(), asset);
  EXPECT_EQ(asset->positions, before);
}

TEST_F(Dents, NoVelocityStandsStillAndDentsNothing) {
  frames(1, kDt);
  const glm::vec3 at = carrier->transform.position();
  frames(30, kDt);
  EXPECT_EQ(carrier->transform.position(), at);
  hit({0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(struck->get<eng::MeshFilter>()->sharedMesh()->positions, asset->positions);
}

TEST_F(Dents, TheCarrierTravelsAlongItsOwnAxes) {
  carrier->transform.setEulerAngles({0.0f, 90.0f, 0.0f});  // its +z is the world's +x
  dents->relativeVelocity = {0.0f, 0.0f, 3.0f};
  frames(1, kDt);
  const glm::vec3 at = carrier->transform.position();
  frames(60, kDt);
  const glm::vec3 d = carrier->transform.position() - at;
  EXPECT_NEAR(d.x, 3.0f, 1e-3f);
  EXPECT_NEAR(d.z, 0.0f, 1e-3f);
}

// Through the physics: a kinematic block driven by deformation into a
// standing crate dents the crate's face where it struck, and only there.
TEST_F(Dents, ADrivenBlockDentsTheCrateItRunsInto) {
  auto crateMesh = std::make_shared<eng::MeshData>();
  // Two vertices on the crate's -x face (the struck one), two on its +x face.
  crateMesh->positions = {{-0.5f, 0, 0}, {-0.5f, 0.4f, 0}, {0.5f, 0, 0}, {0.5f, 0.4f, 0}};
  crateMesh->indices = {0, 1, 2, 1, 3, 2};
  crateMesh->recomputeBounds();
  eng::Object& crate = engine().instantiate(
      [&](eng::Object& o) {
        o.name = "Crate";
        o.add<eng::MeshFilter>(std::shared_ptr<const eng::MeshData>(crateMesh));
        o.add<eng::BoxCollider>();
      },
      {30.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
  eng::Object& block = engine().instantiate(
      [&](eng::Object& o) {
        o.name = "Block";
        o.add<eng::BoxCollider>();
        o.add<eng::Rigidbody>().isKinematic = true;
        o.add<deformation>().relativeVelocity = {0.0f, 0.0f, 1.0f};  // radius 1
      },
      {28.0f, 0.0f, 0.0f}, glm::quat_cast(glm::mat3(glm::vec3(0, 0, -1), glm::vec3(0, 1, 0), glm::vec3(1, 0, 0))));
  ASSERT_NEAR(block.transform.forward().x, 1.0f, 1e-4f) << "the block drives toward the crate";
  for (int i = 0; i < 180 && !crate.get<eng::MeshFilter>()->hasOwnMesh(); ++i) frames(1, kDt);
  ASSERT_TRUE(crate.get<eng::MeshFilter>()->hasOwnMesh()) << "the block reached the crate";
  const auto& dented = crate.get<eng::MeshFilter>()->sharedMesh()->positions;
  // The first contact is a corner of the struck face: the vertex 0.71 from it
  // goes in by 0.29, the one 1.03 away stays.
  EXPECT_GT(dented[0].x, -0.5f + 0.2f) << "the struck face is pushed in";
  EXPECT_NEAR(dented[0].y, 0.0f, 1e-5f) << "straight in, along the face's normal";
  EXPECT_EQ(dented[1], crateMesh->positions[1]);
  EXPECT_EQ(dented[2], crateMesh->positions[2]) << "the far face is beyond the radius";
  EXPECT_EQ(dented[3], crateMesh->positions[3]);
}

}  // namespace
