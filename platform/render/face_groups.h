#pragma once
// A mesh's triangles sorted by the way they face, so that the renderer can
// skip, before any vertex work, the faces the camera sees from behind (which
// the GPU would only throw away after shading their corners). Six groups hold
// the faces square to one axis of the mesh's own space (+x, -x, +y, -y, +z,
// -z: walls, windows, roofs, the underside of the road), each in order of its
// faces' place along that axis; the seventh holds all the others. A face
// square to +x faces an eye on one side of its plane only, so of such a group
// the eye sees faces from the front only on one side of its own place on the
// axis: one run of the group. A street of buildings seen from the road shows
// at most half of its walls and windows.
//
// No GL here: the renderer draws the runs.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace eng {

class FaceGroups {
 public:
  static constexpr int kGroups = 7;  // +x, -x, +y, -y, +z, -z, the rest
  static constexpr int kMarks = 64;  // places along the axis kept per group

  struct Run {
    uint32_t first = 0;  // into the sorted indices
    uint32_t count = 0;  // indices, whole triangles
  };

  // Sorts the triangles of indices (all of them inside positions) into the
  // groups: by place along the axis in the six, in their own order in the rest.
  static FaceGroups sort(const std::vector<glm::vec3>& positions, std::vector<uint32_t>& indices);

  // The part of each group that may have a face turned toward an eye at eye
  // (the mesh's own space): every face that does is inside it. handedness is
  // +1 when a triangle (a, b, c) is front-facing with (b - a) x (c - a) toward
  // the eye, -1 when away.
  std::array<Run, kGroups> facing(const glm::vec3& eye, float handedness) const;

  // Moves every run on by base indices (the groups of a part of a mesh whose
  // sorted indices start there in the whole).
  void offsetBy(uint32_t base);

  // The whole of a group.
  Run group(int i) const { return {groups_[static_cast<size_t>(i)].first, groups_[static_cast<size_t>(i)].count}; }

 private:
  struct Group {
    uint32_t first = 0, count = 0;
    glm::vec3 min{0.0f}, max{0.0f};  // bounds of its corners
    float depth = 0.0f;              // the most any face spans along the axis
    // Every (count / 3 / kMarks)-th face's lowest place along the axis, and
    // the index where it starts; ascending.
    std::vector<float> marks;
    std::vector<uint32_t> markAt;
  };
  std::array<Group, kGroups> groups_{};
};

}  // namespace eng
