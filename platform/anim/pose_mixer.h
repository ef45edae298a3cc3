#pragma once
// Blends the poses of several clips, each with a weight, and writes the
// result to the transforms once. Used by the legacy Animation component
// (cross-fades between clips) and by the Animator (transitions between states).
//
// Weights are normalised per transform and channel: a channel that only one
// clip animates follows that clip alone, however small its weight; a channel
// that no clip animates is left as it is.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/anim/animation_clip.h"

namespace eng {

class Object;

class PoseMixer {
 public:
  // The clip's pose at `clipTime` (seconds into it), with this weight; paths
  // resolve below `root`. A path with no object there is skipped.
  void add(Object& root, const AnimationClip& clip, float clipTime, float weight);
  // Writes the blend and starts over.
  void apply();

 private:
  struct Channels {
    Object* target = nullptr;
    glm::vec3 position{0.0f}, scale{0.0f};
    glm::quat rotation{0, 0, 0, 0};
    float positionWeight = 0, rotationWeight = 0, scaleWeight = 0;
  };
  Channels& channelsOf(Object& target);
  std::vector<Channels> entries_;  // a handful of transforms: a list beats a map
};

}  // namespace eng
