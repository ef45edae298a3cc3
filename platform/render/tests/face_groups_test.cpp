// The renderer draws only the part of a mesh's faces that can face the eye:
// it must never leave out a face the eye sees from the front, and from
// outside a box it should need no more than the three sides turned to it.
#include "platform/render/face_groups.h"

#include <gtest/gtest.h>

#include <random>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/meshes/mesh_builder.h"

namespace eng {
namespace {

bool inside(const std::array<FaceGroups::Run, FaceGroups::kGroups>& runs, uint32_t index) {
  for (const FaceGroups::Run& r : runs)
    if (index >= r.first && index < r.first + r.count) return true;
  return false;
}

uint32_t drawn(const std::array<FaceGroups::Run, FaceGroups::kGroups>& runs) {
  uint32_t n = 0;
  for (const FaceGroups::Run& r : runs) n += r.count;
  return n;
}

// A street: rows of boxes (some turned a quarter round, as the roadside's
// buildings are), a few tilted ones, all in one mesh.
std::shared_ptr<MeshData> street() {
  content::MeshBuilder b;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  for (int i = 0; i < 40; ++i) {
    const float side = i % 2 ? 1.0f : -1.0f;
    const float turn = i % 3 == 0 ? 90.0f : (i % 7 == 0 ? 23.0f : 0.0f);
    b.transform = glm::rotate(glm::translate(glm::mat4(1.0f), {side * (20.0f + 30.0f * u(rng)), 0, 25.0f * i}),
                              glm::radians(turn), glm::vec3(0, 1, 0));
    b.box({0, 5, 0}, {10.0f + 8.0f * u(rng), 10.0f + 20.0f * u(rng), 12.0f});
  }
  return std::move(b).build();
}

TEST(FaceGroups, NoFaceTurnedToTheEyeIsLeftOut) {
  auto mesh = street();
  std::vector<uint32_t> indices = mesh->indices;
  const FaceGroups groups = FaceGroups::sort(mesh->positions, indices);
  ASSERT_EQ(indices.size(), mesh->indices.size());
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> x(-80.0f, 80.0f), y(-5.0f, 60.0f), z(-200.0f, 1200.0f);
  for (int trial = 0; trial < 200; ++trial) {
    const glm::vec3 eye(x(rng), y(rng), z(rng));
    for (float handedness : {1.0f, -1.0f}) {
      const auto runs = groups.facing(eye, handedness);
      for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const glm::vec3& a = mesh->positions[indices[t]];
        const glm::vec3 n =
            glm::cross(mesh->positions[indices[t + 1]] - a, mesh->positions[indices[t + 2]] - a);
        if (handedness * glm::dot(n, eye - a) > 0.0f) {
          ASSERT_TRUE(inside(runs, static_cast<uint32_t>(t))) << "a face turned to the eye at trial " << trial;
        }
      }
    }
  }
}

TEST(FaceGroups, FromOutsideABoxOnlyTheSidesTurnedToTheEyeAreDrawn) {
  content::MeshBuilder b;
  b.box({0, 0, 0}, {2, 2, 2});
  auto box = std::move(b).build();
  std::vector<uint32_t> indices = box->indices;
  const FaceGroups groups = FaceGroups::sort(box->positions, indices);
  const uint32_t all = static_cast<uint32_t>(indices.size());
  // Find which handedness the builder's boxes face out with: seen from far
  // in front of one side, that side alone can be drawn.
  const uint32_t plus = drawn(groups.facing({0, 0, 50}, 1.0f)), minus = drawn(groups.facing({0, 0, 50}, -1.0f));
  const float out = plus < minus ? 1.0f : -1.0f;
  EXPECT_EQ(std::min(plus, minus), all / 6) << "one side of six";
  EXPECT_EQ(drawn(groups.facing({10, 10, 10}, out)), all / 2) << "three sides from off a corner";
  EXPECT_EQ(drawn(groups.facing({0, 0, 0}, out)), 0u) << "from inside, every side faces away";
  // Triangles are only reordered: every one of them is still there.
  std::vector<uint32_t> before = box->indices, after = indices;
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(before, after);
}

}  // namespace
}  // namespace eng
