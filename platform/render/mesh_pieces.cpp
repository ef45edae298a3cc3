#include "platform/render/mesh_pieces.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace eng {

namespace {

// A mesh this many times longer than wide is cut: a road strip is; a
// stretch of buildings on both sides of the road, about as wide as long, is
// left whole (cut, its pieces would cost more calls than they save).
constexpr float kNarrow = 3.0f;

MeshPiece wholePiece(const std::vector<glm::vec3>& positions, std::vector<uint32_t>& indices, uint32_t base) {
  MeshPiece p;
  p.faces = FaceGroups::sort(positions, indices);
  p.faces.offsetBy(base);
  p.min = p.max = positions[indices.front()];
  for (uint32_t v : indices) {
    p.min = glm::min(p.min, positions[v]);
    p.max = glm::max(p.max, positions[v]);
  }
  return p;
}

}  // namespace

std::vector<MeshPiece> splitIntoPieces(const std::vector<glm::vec3>& positions, std::vector<uint32_t>& indices) {
  if (indices.size() < 3) return {MeshPiece{}};
  glm::vec3 lo = positions[indices.front()], hi = lo;
  for (uint32_t v : indices) {
    lo = glm::min(lo, positions[v]);
    hi = glm::max(hi, positions[v]);
  }
  const glm::vec3 size = hi - lo;
  const int axis = size.z >= size.x ? 2 : 0;
  const float length = size[axis], width = size[2 - axis];
  const int count = static_cast<int>(std::floor(length / kPieceLength));
  if (count < 2 || length < kNarrow * width) return {wholePiece(positions, indices, 0)};

  // Each triangle goes to the piece its centre lies in; those longer than a
  // piece (the verges, the slab's sides, in a few long quads) to a piece of
  // their own before the rest, so the others' bounds stay a piece long.
  const float step = length / static_cast<float>(count);
  std::vector<std::vector<uint32_t>> parts(static_cast<size_t>(count) + 1);
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const float a = positions[indices[t]][axis], b = positions[indices[t + 1]][axis],
                c = positions[indices[t + 2]][axis];
    const bool spans = std::max({a, b, c}) - std::min({a, b, c}) > step;
    const int at = std::clamp(static_cast<int>(((a + b + c) / 3.0f - lo[axis]) / step), 0, count - 1);
    std::vector<uint32_t>& part = parts[spans ? 0 : static_cast<size_t>(at) + 1];
    part.insert(part.end(), {indices[t], indices[t + 1], indices[t + 2]});
  }
  std::vector<MeshPiece> pieces;
  std::vector<uint32_t> sorted;
  sorted.reserve(indices.size());
  for (std::vector<uint32_t>& part : parts) {
    if (part.empty()) continue;
    pieces.push_back(wholePiece(positions, part, static_cast<uint32_t>(sorted.size())));
    sorted.insert(sorted.end(), part.begin(), part.end());
  }
  indices = std::move(sorted);
  return pieces;
}

}  // namespace eng
