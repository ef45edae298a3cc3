#pragma once
// Far things fade into the sky: past the fog's end a fogged mesh is drawn in
// exactly the haze's colour, which is the sky's own colour in that direction
// less part of the sun's glow. Such a mesh, away from the sun, looks the same
// as the sky drawn where it is left out (within two levels of 255), yet a
// CPU rasteriser pays for every one of its corners: the renderer leaves it
// out. What stands unfogged behind it (the mountains) then shows there.
//
// No GL here. The glow's terms are those of the sky shader (gl/shaders.h).
#include <glm/vec3.hpp>

#include "platform/render/frustum.h"

namespace eng {

// Whether an opaque, fogged box is lost in the haze seen from eye: every
// point of it at least fogEnd away, and every direction to it so far from
// the sun that the sky there is brighter than the haze by less than two
// colour levels. sunDir points toward the sun (unit length).
bool lostInHaze(const WorldBox& box, const glm::vec3& eye, float fogEnd, const glm::vec3& sunDir,
                const glm::vec3& sunColor);

}  // namespace eng
