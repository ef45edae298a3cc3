// Meshes: copies on demand, bounds, and mesh colliders that follow their mesh.
#include <gtest/gtest.h>

#include "platform/core/mesh.h"
#include "platform/physics/tests/physics_fixture.h"

namespace eng::testing {
namespace {

// A flat square of two triangles at height y, facing up.
std::shared_ptr<MeshData> square(float half, float y) {
  auto m = std::make_shared<MeshData>();
  m->positions = {{-half, y, -half}, {half, y, -half}, {half, y, half}, {-half, y, half}};
  // The winding decides which way the normals point. For half = 1 the first triangle's edges (2,
  // 0, 2) and (2, 0, 0) have the cross product (0, 4, 0), which is up; swapping two indices would
  // turn it down.
  m->indices = {0, 2, 1, 0, 3, 2};
  m->recomputeBounds();
  m->recomputeNormals();
  return m;
}

using Meshes = PhysicsTest;

TEST_F(Meshes, AnObjectsOwnCopyDentsWithoutTouchingTheSharedAsset) {
  auto asset = square(1.0f, 0.0f);
  Object& a = spawn("A", [&](Object& o) { o.add<MeshFilter>(asset); });
  Object& b = spawn("B", [&](Object& o) { o.add<MeshFilter>(asset); });
  auto* fa = a.get<MeshFilter>();
  EXPECT_EQ(fa->sharedMesh(), asset);

  // The first call to mesh() swaps a private copy into this filter, and later calls return that
  // same copy, so the reference stays good for the edits below.
  MeshData& mine = fa->mesh();
  EXPECT_EQ(&mine, &fa->mesh()) << "the copy is made once";
  mine.positions[0] += glm::vec3(0, -0.5f, 0);
  // Bounds are stored values, so a moved vertex needs this call. One corner drops to -0.5 and the
  // other three stay at 0, which gives the expected minimum and maximum.
  mine.recomputeBounds();

  EXPECT_EQ(asset->positions[0].y, 0.0f);
  EXPECT_EQ(asset->boundsMin.y, 0.0f);
  EXPECT_EQ(b.get<MeshFilter>()->sharedMesh()->positions[0].y, 0.0f);
  EXPECT_EQ(fa->sharedMesh().get(), &mine) << "the object now draws its own copy";
  EXPECT_FLOAT_EQ(mine.boundsMin.y, -0.5f);
  EXPECT_FLOAT_EQ(mine.boundsMax.y, 0.0f);
}

TEST_F(Meshes, BoundsAndNormalsOfEdgeCases) {
  // With no vertices there is no smallest or largest point, so the bounds must come out as zero.
  MeshData empty;
  empty.recomputeBounds();
  EXPECT_EQ(empty.boundsMin, glm::vec3(0.0f));
  EXPECT_EQ(empty.boundsMax, glm::vec3(0.0f));

  MeshData broken = *square(1.0f, 2.0f);
  // The three added indices form one whole triangle (99, 0, 1) in a mesh of four vertices. It must
  // add nothing to the normals of vertices 0 and 1, which stay straight up.
  broken.indices.push_back(99);  // out of range: skipped, no crash
  broken.indices.push_back(0);
  broken.indices.push_back(1);
  const uint64_t before = broken.version;
  broken.recomputeNormals();
  EXPECT_GT(broken.version, before) << "writers mark the mesh changed";
  for (const glm::vec3& n : broken.normals) EXPECT_NEAR(n.y, 1.0f, 1e-5f);
}

TEST_F(Meshes, AStaticMeshColliderCarriesABodyAndFollowsItsMesh) {
  auto asset = square(5.0f, 0.0f);
  Object& ground = spawn("Ground", [&](Object& o) {
    o.add<MeshFilter>(asset);
    o.add<MeshCollider>();
  });
  Object& c = cube({0, 2, 0});
  steps(100);
  EXPECT_NEAR(c.transform.position().y, 0.5f, 0.05f);

  // Raise the object's own copy of the mesh by a metre: the collider follows.
  MeshData& m = ground.get<MeshFilter>()->mesh();
  for (glm::vec3& p : m.positions) p.y += 1.0f;
  m.recomputeBounds();
  // The cube rested at 0.5, which is now below the raised sheet at y = 1. It has to start above
  // the sheet again to land on it.
  c.transform.setPosition({0, 3, 0});
  steps(100);
  EXPECT_NEAR(c.transform.position().y, 1.5f, 0.05f);
  EXPECT_EQ(asset->positions[0].y, 0.0f);
}

TEST_F(Meshes, AConvexMeshColliderOnABodyRests) {
  floor();
  auto box = std::make_shared<MeshData>();
  // The three low bits of i pick the signs of x, y and z: i = 5 gives (0.5, -0.5, 0.5). No indices
  // are set, since a convex hull needs only the points.
  for (int i = 0; i < 8; ++i) box->positions.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
  Object& o = spawn(
      "Crate",
      [&](Object& x) {
        x.add<MeshFilter>(box);
        x.add<MeshCollider>().convex = true;
        x.add<Rigidbody>();
      },
      {0, 3, 0});
  steps(150);
  EXPECT_NEAR(o.transform.position().y, 0.5f, 0.06f);
}

}  // namespace
}  // namespace eng::testing
