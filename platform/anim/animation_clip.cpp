/*
 * Builds keyframe tracks and reads values from them at a given time. The builder calls sort their
 * keys, split them into parallel lists of times and values, and add the track only if its times
 * pass keysUsable(); the length follows the latest key until setLength() fixes it. A player first
 * turns elapsed time into clip time, with wrap() or a clamp of its own, and then samples;
 * segmentAt() finds the two keys to blend.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace eng {

namespace {

// The segment around t: keys i and i + 1, and how far between them (0..1,
// eased when smooth). Before the first key and after the last the end keys hold.
struct Segment {
  size_t from = 0, to = 0;
  float u = 0.0f;
};

Segment segmentAt(const std::vector<float>& times, Interpolation interp, float t) {
  if (times.size() < 2 || t <= times.front()) return {0, 0, 0.0f};
  if (t >= times.back()) return {times.size() - 1, times.size() - 1, 0.0f};
  // The two tests above leave t strictly between the first and last key, so the first key later
  // than t has a neighbour before it. With keys at 1, 2 and 3 s, t = 1.25 gives keys 0 and 1 and u
  // = 0.25, which Smooth turns into 0.15625.
  size_t to = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
  size_t from = to - 1;
  float span = times[to] - times[from];
  float u = span > 0.0f ? (t - times[from]) / span : 1.0f;
  if (interp == Interpolation::Smooth) u = u * u * (3.0f - 2.0f * u);
  return {from, to, u};
}

template <class Key>
void sortKeys(std::vector<std::pair<float, Key>>& keys) {
  // Stable, so two keys at the same time keep the order they were given in; inside a track that
  // makes a sudden step from the first value to the second.
  std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.first < b.first; });
}

}  // namespace

glm::vec3 Track::sampleVector(float t) const {
  if (values.empty()) return glm::vec3(0.0f);
  Segment s = segmentAt(times, interpolation, t);
  return values[s.from] + (values[s.to] - values[s.from]) * s.u;
}

glm::quat Track::sampleRotation(float t) const {
  if (channel == Channel::EulerAngles) return quatFromEuler(sampleVector(t));
  if (rotations.empty()) return glm::quat(1, 0, 0, 0);
  Segment s = segmentAt(times, interpolation, t);
  return glm::slerp(rotations[s.from], rotations[s.to], s.u);  // the shorter way round
}

AnimationClip::AnimationClip(std::string name, WrapMode wrap) : wrapMode(wrap), name_(std::move(name)) {}

bool AnimationClip::keysUsable(const std::string& path, const std::vector<float>& times) const {
  // The empty test matters: all_of passes on an empty list, and the callers go on to read
  // times.back().
  bool ok = !times.empty() &&
            std::all_of(times.begin(), times.end(), [](float t) { return std::isfinite(t) && t >= 0.0f; });
  if (!ok)
    Log::warning("animation clip '" + name_ + "': the track of '" + path +
                 "' has no keys or a key at a bad time; it is left out");
  return ok;
}

AnimationClip& AnimationClip::addVectorTrack(std::string path, Channel channel, VectorKeys keys, Interpolation i) {
  sortKeys(keys);
  Track track{std::move(path), channel, i, {}, {}, {}};
  for (auto& [t, v] : keys) {
    track.times.push_back(t);
    track.values.push_back(v);
  }
  if (!keysUsable(track.path, track.times)) return *this;
  if (!lengthSet_) length_ = std::max(length_, track.times.back());
  tracks_.push_back(std::move(track));
  return *this;
}

AnimationClip& AnimationClip::position(std::string path, VectorKeys keys, Interpolation i) {
  return addVectorTrack(std::move(path), Channel::Position, std::move(keys), i);
}
AnimationClip& AnimationClip::euler(std::string path, VectorKeys keys, Interpolation i) {
  return addVectorTrack(std::move(path), Channel::EulerAngles, std::move(keys), i);
}
AnimationClip& AnimationClip::scale(std::string path, VectorKeys keys, Interpolation i) {
  return addVectorTrack(std::move(path), Channel::Scale, std::move(keys), i);
}

AnimationClip& AnimationClip::rotation(std::string path, RotationKeys keys, Interpolation i) {
  sortKeys(keys);
  Track track{std::move(path), Channel::Rotation, i, {}, {}, {}};
  for (auto& [t, q] : keys) {
    track.times.push_back(t);
    track.rotations.push_back(glm::normalize(q));
  }
  if (!keysUsable(track.path, track.times)) return *this;
  if (!lengthSet_) length_ = std::max(length_, track.times.back());
  tracks_.push_back(std::move(track));
  return *this;
}

void AnimationClip::setLength(float seconds) {
  // Never below zero, so the clamp in wrap() has its bounds in order.
  length_ = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
  lengthSet_ = true;
}

float AnimationClip::wrap(float elapsed) const {
  // A 3 s loop at 4.5 s elapsed reads 1.5 s. A zero length would make fmod return NaN, so it reads
  // the start instead.
  if (wrapMode == WrapMode::Loop) return length_ > 0.0f ? std::fmod(std::max(elapsed, 0.0f), length_) : 0.0f;
  return std::clamp(elapsed, 0.0f, length_);
}

}  // namespace eng
