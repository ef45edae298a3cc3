/*
 * Sums weighted channel values per target object in add(), then divides by the summed weights and
 * writes the transforms in apply(). Call add() for the clips of one frame, then apply() once.
 */
#include "platform/anim/pose_mixer.h"

#include "platform/core/object.h"

namespace eng {

// The returned reference lasts until the next call, as push_back may move the entries.
PoseMixer::Channels& PoseMixer::channelsOf(Object& target) {
  for (auto& e : entries_)
    if (e.target == &target) return e;
  entries_.push_back(Channels{&target});
  return entries_.back();
}

void PoseMixer::add(Object& root, const AnimationClip& clip, float clipTime, float weight) {
  if (weight <= 0.0f) return;
  for (const Track& track : clip.tracks()) {
    Object* target = track.path.empty() ? &root : root.find(track.path);
    if (!target) continue;
    Channels& c = channelsOf(*target);
    switch (track.channel) {
      case Channel::Position:
        c.position += track.sampleVector(clipTime) * weight;
        c.positionWeight += weight;
        break;
      case Channel::Scale:
        c.scale += track.sampleVector(clipTime) * weight;
        c.scaleWeight += weight;
        break;
      case Channel::Rotation:
      case Channel::EulerAngles: {
        glm::quat q = track.sampleRotation(clipTime);
        // q and -q are the same turn; add them on the same side.
        if (c.rotationWeight > 0.0f && glm::dot(c.rotation, q) < 0.0f) q = -q;
        c.rotation += q * weight;
        c.rotationWeight += weight;
        break;
      }
    }
  }
}

void PoseMixer::apply() {
  for (auto& c : entries_) {
    Transform& t = c.target->transform;
    // Poses of -1 and 0.3 at weight 0.5 each sum to -0.35 over 1; a lone pose at weight 0.2
    // divides back to its full value.
    if (c.positionWeight > 0.0f) t.setLocalPosition(c.position / c.positionWeight);
    if (c.scaleWeight > 0.0f) t.setLocalScale(c.scale / c.scaleWeight);
    if (c.rotationWeight > 0.0f) t.setLocalRotation(c.rotation);  // normalised by the transform
  }
  // Entries hold plain pointers, so none are kept for a later frame in which the object may be
  // gone.
  entries_.clear();
}

}  // namespace eng
