#pragma once
// How much of a race the rival is beside the player on the screen: once a
// second from the green light until the player's car reaches the end point,
// the rival's middle is projected through the main camera of a 16:9 screen;
// a sample counts when it lands inside the picture, in front of the camera
// and no more than 30 m from it (near enough to read as a duel, not a dot).
//
// The race is the level's closest one: the weakest car that the car-strength
// warning lets through, perfect shifts and a timely drift, the intro skipped
// (it changes nothing of the race but its length).
//
//   dragrace --balance --rival     the count of every level; exit 1 when a
//                                  level keeps the rival in frame for less
//                                  than 60 % of its samples
#include <string>

#include <glm/vec2.hpp>

namespace eng {
class Camera;
class Engine;
class Object;
}  // namespace eng
struct LevelSpec;

namespace tools {

inline constexpr float kRivalFrameReach = 30.0f;  // m from the camera
inline constexpr float kRivalFrameShare = 0.6f;   // of the samples, on every level

struct RivalFrameCount {
  int samples = 0;
  int inFrame = 0;
  std::string misses;  // the seconds of the race the rival was out of frame ("4 5 6")
  bool enough() const { return samples > 0 && inFrame >= kRivalFrameShare * static_cast<float>(samples); }
};

// The rival's middle is on a screen of this size and within reach of the camera.
bool rivalInFrame(const eng::Camera& camera, const eng::Object& rival, glm::vec2 screen = {1280.0f, 720.0f});

// One race of the level, counted; car < 0: the level's weakest passing car.
RivalFrameCount countRivalInFrame(eng::Engine& engine, const LevelSpec& level, int car = -1);

}  // namespace tools
