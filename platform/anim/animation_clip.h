#pragma once
// A named keyframe clip: tracks that move, turn or scale transforms below the
// animated object, found by their path ("" is the object itself, "Body/Arm"
// is a grandchild). Clips are built in code and shared between the objects
// that play them.
//
//   auto shift = std::make_shared<eng::AnimationClip>("gearshifting");
//   shift->euler("Body/Arm", {{0.0f, {0, 0, 0}}, {0.15f, {40, 0, 0}}, {0.4f, {0, 0, 0}}});
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// What happens at the end: Once stops there (the pose stays), Loop starts
// over, Clamp keeps playing the last pose.
enum class WrapMode { Once, Loop, Clamp };
// Between keys: Linear moves at a steady rate; Smooth eases out of each key
// and into the next, so a gesture starts and stops softly.
enum class Interpolation { Linear, Smooth };
enum class Channel { Position, Rotation, EulerAngles, Scale };

struct Track {
  std::string path;
  Channel channel = Channel::Position;
  Interpolation interpolation = Interpolation::Linear;
  std::vector<float> times;          // ascending, seconds
  std::vector<glm::vec3> values;     // Position, EulerAngles (degrees), Scale
  std::vector<glm::quat> rotations;  // Rotation

  // The channel's value at t (seconds into the clip, already wrapped).
  glm::vec3 sampleVector(float t) const;
  glm::quat sampleRotation(float t) const;  // also for EulerAngles
};

class AnimationClip {
 public:
  using VectorKeys = std::vector<std::pair<float, glm::vec3>>;
  using RotationKeys = std::vector<std::pair<float, glm::quat>>;

  explicit AnimationClip(std::string name, WrapMode wrap = WrapMode::Once);

  const std::string& name() const { return name_; }
  WrapMode wrapMode;

  // Local position, local Euler angles (degrees, interpolated as numbers so
  // a key can turn more than half a circle), local rotation, local scale.
  // Keys are sorted by time; a track with no keys, or a key at a negative or
  // non-finite time, is reported in the log and left out.
  AnimationClip& position(std::string path, VectorKeys keys, Interpolation i = Interpolation::Linear);
  AnimationClip& euler(std::string path, VectorKeys keys, Interpolation i = Interpolation::Linear);
  AnimationClip& rotation(std::string path, RotationKeys keys, Interpolation i = Interpolation::Linear);
  AnimationClip& scale(std::string path, VectorKeys keys, Interpolation i = Interpolation::Linear);

  // The last key's time, unless set longer or shorter.
  float length() const { return length_; }
  void setLength(float seconds);

  // Seconds into the clip after `elapsed` seconds of playing.
  float wrap(float elapsed) const;
  // A clip that plays once has played out.
  bool ended(float elapsed) const { return wrapMode == WrapMode::Once && elapsed >= length_; }

  const std::vector<Track>& tracks() const { return tracks_; }

 private:
  AnimationClip& addVectorTrack(std::string path, Channel channel, VectorKeys keys, Interpolation i);
  bool keysUsable(const std::string& path, const std::vector<float>& times) const;

  std::string name_;
  std::vector<Track> tracks_;
  float length_ = 0.0f;
  bool lengthSet_ = false;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace eng
