#pragma once
// What surrounds the road of a level: the sun, the ground, the roadside of
// the level's theme and the mountains and clouds far away (the content's
// theme k for level k, content/meshes/scenery_mesh.h). None of it collides
// with anything: the cars run locked in their lanes.
//
// Cheap enough for a phone: the roadside is merged into one mesh per stretch
// of road (a draw call each, culled as a whole), and each level's meshes are
// made once per process and shared by every later build of that level.
namespace eng {
class Engine;
class Camera;
class Object;
}  // namespace eng
struct LevelSpec;

// The stretch of road the roadside covers: everything a race can reach (out
// to the slow-motion trigger, back past the end point) and what the cameras
// see beyond it.
inline constexpr float kSceneryFromZ = -900.0f;
inline constexpr float kSceneryToZ = 1800.0f;

// Builds the sun, the ground and the roadside of the level under a root
// object named "Scenery".
eng::Object& buildScenery(eng::Engine& engine, const LevelSpec& level);

// Lets go of the last level's meshes, kept for a replay of it.
void releaseKeptScenery();

// Gives a camera the level's sky and haze.
void applyLevelSky(eng::Camera& camera, const LevelSpec& level);
