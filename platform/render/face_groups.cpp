#include "platform/render/face_groups.h"

#include <algorithm>
#include <numeric>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace eng {

namespace {

constexpr int kOther = FaceGroups::kGroups - 1;
// A face counts as square to an axis when its normal leans off it by less
// than this (the other two components against the main one); the walls of a
// building turned a quarter round lean by about 1e-7.
constexpr float kSquare = 1e-4f;

int groupOf(const glm::vec3& n) {
  const glm::vec3 a = glm::abs(n);
  for (int axis = 0; axis < 3; ++axis) {
    const float off = a.x + a.y + a.z - a[axis];
    if (a[axis] > 0.0f && off <= kSquare * a[axis]) return 2 * axis + (n[axis] > 0.0f ? 0 : 1);
  }
  return kOther;
}

}  // namespace

FaceGroups FaceGroups::sort(const std::vector<glm::vec3>& positions, std::vector<uint32_t>& indices) {
  const size_t triangles = indices.size() / 3;
  std::vector<uint8_t> group(triangles);
  std::vector<float> place(triangles, 0.0f);  // lowest corner along the group's axis
  std::vector<float> span(triangles, 0.0f);
  for (size_t t = 0; t < triangles; ++t) {
    const glm::vec3& a = positions[indices[3 * t]];
    const glm::vec3& b = positions[indices[3 * t + 1]];
    const glm::vec3& c = positions[indices[3 * t + 2]];
    const int g = groupOf(glm::cross(b - a, c - a));
    group[t] = static_cast<uint8_t>(g);
    if (g != kOther) {
      const int axis = g / 2;
      const float lo = std::min({a[axis], b[axis], c[axis]});
      place[t] = lo;
      span[t] = std::max({a[axis], b[axis], c[axis]}) - lo;
    }
  }
  // Stable: ties along the axis, and the rest, keep the mesh's own order.
  std::vector<uint32_t> order(triangles);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) {
    if (group[x] != group[y]) return group[x] < group[y];
    return group[x] != kOther && place[x] < place[y];
  });

  FaceGroups out;
  std::vector<uint32_t> sorted;
  sorted.reserve(3 * triangles);
  for (size_t i = 0; i < triangles;) {
    const int g = group[order[i]];
    Group& fg = out.groups_[static_cast<size_t>(g)];
    fg.first = static_cast<uint32_t>(sorted.size());
    size_t end = i;
    while (end < triangles && group[order[end]] == g) ++end;
    const size_t n = end - i;
    const size_t every = std::max<size_t>(1, (n + kMarks - 1) / kMarks);
    fg.min = fg.max = positions[indices[3 * order[i]]];
    for (size_t k = i; k < end; ++k) {
      const uint32_t t = order[k];
      if (g != kOther && (k - i) % every == 0) {
        fg.marks.push_back(place[t]);
        fg.markAt.push_back(static_cast<uint32_t>(sorted.size()));
      }
      fg.depth = std::max(fg.depth, span[t]);
      for (int c = 0; c < 3; ++c) {
        const uint32_t v = indices[3 * t + c];
        sorted.push_back(v);
        fg.min = glm::min(fg.min, positions[v]);
        fg.max = glm::max(fg.max, positions[v]);
      }
    }
    fg.count = static_cast<uint32_t>(sorted.size()) - fg.first;
    i = end;
  }
  indices = std::move(sorted);
  return out;
}

void FaceGroups::offsetBy(uint32_t base) {
  for (Group& g : groups_) {
    g.first += base;
    for (uint32_t& at : g.markAt) at += base;
  }
}

std::array<FaceGroups::Run, FaceGroups::kGroups> FaceGroups::facing(const glm::vec3& eye, float handedness) const {
  std::array<Run, kGroups> out{};
  out[kOther] = group(kOther);
  for (int i = 0; i < kOther; ++i) {
    const Group& g = groups_[static_cast<size_t>(i)];
    if (g.count == 0) continue;
    // A face of the group at a along the axis, its normal s on the axis,
    // faces the eye when handedness * s * (eye - a) > 0. Its normal leans by
    // up to kSquare, which over the distance r from the eye to the far side
    // of the group may tip that by kSquare * r: the margin.
    const int axis = i / 2;
    const bool below = (i % 2 == 0 ? 1.0f : -1.0f) * handedness > 0.0f;  // seen from the front from below its place
    const glm::vec3 nearest = glm::clamp(eye, g.min, g.max);
    const float r = glm::length(eye - nearest) + glm::length(g.max - g.min);
    const float margin = 2.0f * kSquare * r + 1e-4f;
    const uint32_t end = g.first + g.count;
    Run run{g.first, g.count};
    if (below) {
      // Faces whose lowest corner lies past the eye (and the margin) face
      // away: from the first mark there on, none can be seen.
      const float limit = eye[axis] + margin;
      const auto at = std::lower_bound(g.marks.begin(), g.marks.end(), limit);
      const uint32_t stop = at == g.marks.end() ? end : g.markAt[static_cast<size_t>(at - g.marks.begin())];
      run.count = stop - g.first;
    } else {
      // Faces whose highest corner lies short of the eye face away; a face's
      // highest corner is at most depth above its lowest.
      const float limit = eye[axis] - margin - g.depth;
      const auto at = std::upper_bound(g.marks.begin(), g.marks.end(), limit);
      // Marks before at are at or short of limit; so are their faces and
      // the faces before them (they sort no higher): start after the last.
      const size_t m = static_cast<size_t>(at - g.marks.begin());
      const uint32_t start = m == 0 ? g.first : g.markAt[m - 1] + 3;
      run = Run{start, end - start};
    }
    out[static_cast<size_t>(i)] = run;
  }
  return out;
}

}  // namespace eng
