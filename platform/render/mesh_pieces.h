#pragma once
// A long, narrow mesh (a road strip of well over a kilometre) cut across its
// length into pieces, each with its own bounds and face groups, so that the
// renderer leaves out the pieces behind the camera or beside the view before
// any vertex work: a CPU rasteriser shades and clips every corner of a draw,
// even where the whole strip lies behind the eye. Other meshes stay one piece.
//
// No GL here: the GPU cache uploads the sorted indices, the renderer draws
// the pieces' runs.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/face_groups.h"

namespace eng {

struct MeshPiece {
  glm::vec3 min{0.0f}, max{0.0f};  // bounds of its corners, the mesh's own space
  FaceGroups faces;                // runs into the whole mesh's sorted indices
};

// Below this length (metres) a mesh is not cut; a piece is at least this long.
inline constexpr float kPieceLength = 100.0f;

// Sorts the triangles of indices (all inside positions) into pieces along
// the mesh's longer side on the ground (x or z), in order along it, each
// sorted into its face groups; triangles longer than a piece come first, in
// a piece of their own. A mesh shorter than two pieces, or not at
// least three times as long as it is wide, gives one piece of them all.
std::vector<MeshPiece> splitIntoPieces(const std::vector<glm::vec3>& positions, std::vector<uint32_t>& indices);

}  // namespace eng
