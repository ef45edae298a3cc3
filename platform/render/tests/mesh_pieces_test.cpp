// A long road strip is drawn piece by piece, so that the renderer can leave
// out what lies behind the camera: cutting must keep every triangle once,
// each piece's bounds must hold its triangles (or a visible one would be
// culled), and short or square meshes stay whole.
#include "platform/render/mesh_pieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include <glm/gtc/matrix_transform.hpp>

#include "content/meshes/mesh_builder.h"
#include "content/meshes/road_mesh.h"
#include "platform/render/frustum.h"

namespace eng {
namespace {

using Triangle = std::array<uint32_t, 3>;

// Both first and count are in indices, not triangles: first 6 and count 6 read the triples at 6
// and 9. The corners keep their stored order, so comparing the results also notices a triangle
// whose corners were turned round.
std::vector<Triangle> triangles(const std::vector<uint32_t>& indices, uint32_t first, uint32_t count) {
  std::vector<Triangle> out;
  for (uint32_t i = first; i + 2 < first + count; i += 3) out.push_back({indices[i], indices[i + 1], indices[i + 2]});
  return out;
}

// The triangles of a piece: the union of its groups, which lie side by side.
std::vector<Triangle> trianglesOf(const MeshPiece& p, const std::vector<uint32_t>& indices) {
  std::vector<Triangle> out;
  for (int g = 0; g < FaceGroups::kGroups; ++g) {
    const auto r = p.faces.group(g);
    const auto part = triangles(indices, r.first, r.count);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

TEST(MeshPieces, ARoadStripIsCutAlongItsLengthKeepingEveryTriangleOnceInsideItsPiece) {
  auto strip = content::roadSection(content::RoadLook{}, 1700.0f);
  // Cutting works on this copy, whose order may change; the strip's own list stays as it was, to
  // compare against at the end. The pieces' runs refer to the copy.
  std::vector<uint32_t> indices = strip->indices;
  const std::vector<MeshPiece> pieces = splitIntoPieces(strip->positions, indices);
  // 1700 m in steps of 100 m gives 17 pieces, plus one for the triangles that run the whole
  // length.
  ASSERT_EQ(pieces.size(), 18u) << "pieces of 100 m, and the long verges";
  EXPECT_EQ(pieces[0].max.z - pieces[0].min.z, 1700.0f) << "the triangles as long as the strip come first";

  std::vector<Triangle> all;
  uint32_t next = 0;
  float lastStart = -1e9f;
  for (const MeshPiece& p : pieces) {
    // The long piece spans the whole strip, so the checks of order and length below cannot apply
    // to it. It still counts towards next, because the first short piece must begin where it ends.
    if (&p == &pieces[0]) {
      const auto mine = trianglesOf(p, indices);
      next += static_cast<uint32_t>(mine.size() * 3);
      all.insert(all.end(), mine.begin(), mine.end());
      EXPECT_LT(mine.size(), 100u) << "only a few long quads";
      continue;
    }
    EXPECT_GT(p.min.z, lastStart) << "pieces in order along the strip";
    lastStart = p.min.z;
    EXPECT_LE(p.max.z - p.min.z, 110.0f) << "a piece is about 100 m long";
    const auto mine = trianglesOf(p, indices);
    ASSERT_FALSE(mine.empty());
    // This relies on group 0 opening the piece's range, so its first must be right even when that
    // group holds no triangles.
    EXPECT_EQ(p.faces.group(0).first, next) << "each piece follows the last in the index buffer";
    next += static_cast<uint32_t>(mine.size() * 3);
    for (const Triangle& t : mine)
      for (uint32_t v : t) {
        const glm::vec3& q = strip->positions[v];
        ASSERT_TRUE(glm::all(glm::greaterThanEqual(q, p.min)) && glm::all(glm::lessThanEqual(q, p.max)))
            << "a corner outside its piece's bounds";
      }
    all.insert(all.end(), mine.begin(), mine.end());
  }
  // With the starts checked above, this shows that the pieces fill the index buffer to its end.
  EXPECT_EQ(next, indices.size());
  std::vector<Triangle> before = triangles(strip->indices, 0, static_cast<uint32_t>(strip->indices.size()));
  // Cutting and grouping may change the order of the triangles, so both lists are sorted before
  // they are compared; the corners within a triangle are not.
  std::sort(before.begin(), before.end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(before, all) << "every triangle once, as it was";
}

TEST(MeshPieces, FromTheMiddleOfTheStripLookingAlongItThePiecesBehindAreOutOfView) {
  auto strip = content::roadSection(content::RoadLook{}, 1700.0f);
  std::vector<uint32_t> indices = strip->indices;
  const std::vector<MeshPiece> pieces = splitIntoPieces(strip->positions, indices);
  const glm::vec3 eye(0.0f, 1.5f, 850.0f);
  // The far plane at 1500 m lies well past the strip's end, 850 m ahead, so distance alone culls
  // no piece.
  const glm::mat4 viewProj = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1500.0f) *
                             glm::lookAt(eye, eye + glm::vec3(0, -0.1f, 1), glm::vec3(0, 1, 0));
  const Frustum view(viewProj);
  size_t inView = 0;
  for (const MeshPiece& p : pieces) {
    const bool seen = view.intersects(p.min, p.max, glm::mat4(1.0f));
    if (&p == &pieces[0]) continue;  // the long verges, always drawn
    // The 10 m margins leave the piece around the eye unjudged, since it may be seen or not.
    if (p.max.z < eye.z - 10.0f) {
      EXPECT_FALSE(seen) << "a piece wholly behind the eye, at " << p.min.z;
    } else if (p.min.z > eye.z + 10.0f) {
      EXPECT_TRUE(seen) << "a piece ahead, at " << p.min.z;
    }
    inView += seen;
  }
  // The eye stands in the ninth of the 17 pieces: that one and the eight ahead make nine.
  EXPECT_LE(inView, 9u) << "of 17 pieces";
}

TEST(MeshPieces, ShortOrSquareMeshesStayWhole) {
  struct Case {
    const char* what;
    glm::vec3 size;
  };
  // Each case fails a different condition for cutting: too short, too short for its width, 199 m
  // where two pieces need 200, and long but just as wide.
  for (const Case& c : {Case{"a car-sized box", {2, 1.4f, 4.5f}}, Case{"a 150 m stretch", {170, 50, 150}},
                        Case{"a strip just under two pieces", {20, 1, 199}}, Case{"a wide square", {900, 10, 900}}}) {
    content::MeshBuilder b;
    b.box({0, 0, 0}, c.size);
    auto mesh = std::move(b).build();
    std::vector<uint32_t> indices = mesh->indices;
    const auto pieces = splitIntoPieces(mesh->positions, indices);
    ASSERT_EQ(pieces.size(), 1u) << c.what;
    EXPECT_EQ(trianglesOf(pieces[0], indices).size() * 3, mesh->indices.size()) << c.what;
  }
  std::vector<uint32_t> none;
  EXPECT_EQ(splitIntoPieces({}, none).size(), 1u) << "an empty mesh gives one empty piece";
}

}  // namespace
}  // namespace eng
