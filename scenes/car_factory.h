#pragma once
// Builds the car objects of a single-player level: the body and wheels of
// the roster car's look, the Rigidbody with its box collider and the
// VehicleController, the race behaviours, the driver figure, the sounds and,
// on each of the player's cars, the camera rig.
//
// A player's car, as the level holds it (one per roster car, all inactive
// until the car chooser activates the chosen one), tagged "Player":
//   root      Rigidbody (x-position and y-rotation locked), VehicleController,
//             AutoRace, Drifting, lookat, positionsing, CarWheels, CarSounds,
//             ExhaustFlame
//   body, glass, lights, wheelFL..wheelRR   the look (content/meshes)
//   Driver    tagged "driver", legacy clips "gearshifting" and "normal"
//   Exhaust   the booster's flames, shown while it pushes
//   GameObject  the camera rig at (6.1, 1.4, 0): ShakeScreen and the intro
//             Animator ("intro" -> "startend"); children MainCamera (tagged
//             "MainCamera": Camera, LookAtFollower, AudioListener,
//             MotionBlurEffect) and the anchors pOriginal, pForward,
//             pBackward and, swapped in by the drift, pb and pf. The finish
//             line hides this child, so the finish camera takes over.
// The opponent's car, tagged "Opponent": the same body and driving parts
// with OpponentDrifting instead of Drifting, marked opponentCar, its model,
// paint and engine power from the level table.
#include <glm/vec3.hpp>

namespace eng {
class Engine;
class Object;
}  // namespace eng
struct LevelSpec;


// The cars' collision layer: they collide with the road and the scenery,
// never with each other.
inline constexpr int kCarLayer = 1;

// "Neon Night", the city at night: neon under the cars and along the kerbs,
// the cars' lights burning brighter.
inline constexpr int kNeonNightLevel = 9;

// Where the camera rig rides on the player's car, and the intro's length up
// to the moment the cars go (the race manager's 8 s intro and 5 s countdown).
inline constexpr glm::vec3 kRigOffset{6.1f, 1.4f, 0.0f};
inline constexpr float kIntroLength = 13.0f;
inline constexpr const char* kIntroState = "intro";
inline constexpr const char* kIntroEndState = "startend";

// The two-player race: a player's car (player 1 or 2) like the single
// player's, without the drift and the rig: tagged "Player" (1) or "player1"
// (2, marked secondPlayer, its driver tagged "driver1"), with positionsingmul
// for its marker and a NameLabel over the roof (Label3D, playerNameMappermul).
// The rig is one object of the scene, named "GameObject" like the single
// player's, that the leader camera carries on whichever car leads: lookatmul,
// PlayerChanger, ShakeScreen, RigMount and the intro Animator; children MainCamera
// (Camera, LookAtFollower on LookPoint, AudioListener) and the anchors
// pOriginal, pForward, pBackward, all behind both lanes.
eng::Object& buildTwoPlayerCar(eng::Engine& engine, int rosterIndex, int player, const LevelSpec& level,
                               eng::Object* marker, const glm::vec3& position);
eng::Object& buildTwoPlayerRig(eng::Engine& engine, const LevelSpec& level, const glm::vec3& position);

// marker: this car's marker on the progress bar (may be null).
eng::Object& buildPlayerCar(eng::Engine& engine, int rosterIndex, const LevelSpec& level, eng::Object* marker,
                            const glm::vec3& position);
eng::Object& buildOpponentCar(eng::Engine& engine, const LevelSpec& level, eng::Object* marker,
                              const glm::vec3& position);

