#pragma once
// The road of a single-player level: the two road sections that the endless
// road leap-frogs, the fixed markings (start, drift zone, finish), the
// start-light gantry with its intro clip "Take 001", the finish gantry, and
// the two start barriers the race manager lowers at the start; a RoadCover
// on the root leaves undrawn the first section where the second lies over it.
//
// Section layout: each section is a straight strip of road from 1,500 m
// behind its pivot to 200 m beyond it; the first pivot at z = 350, the second
// 258 m further on. The endless road's own numbers (leap 516, outbound reach
// 605, return reach 570, polled every 0.2 s) follow the player's car alone;
// with strips this long they also keep road under the opponent's car and at
// least 400 m ahead of it in every frame until it is home, whether it runs
// ahead of the player (a hypercar against the starter car) or far behind
// (the top car against the first level's opponent). The two sections
// overlap, so their surfaces lie at slightly different heights; their
// colliders share one height, so a wheel never feels the seam.
#include "scripts/track/track_layout.h"

namespace eng {
class Engine;
class Object;
}  // namespace eng
struct LevelSpec;

// Intro clip of the start lights: the three red lights come on one a second
// from 2 s, the green at 5 s, in step with the countdown's beeps.
inline constexpr const char* kStartLightsClip = "Take 001";

struct Road {
  eng::Object* patch1 = nullptr;
  eng::Object* patch2 = nullptr;
  eng::Object* startLights = nullptr;  // carries the Animation with "Take 001"
  eng::Object* leftwall1 = nullptr;    // start barrier of the player's lane
  eng::Object* leftwall2 = nullptr;    // start barrier of the opponent's lane
};

// Lets go of the last level's road strip, kept for a replay of it.
void releaseKeptRoad();

// Builds the road under a root object named "Road".
Road buildRoad(eng::Engine& engine, const LevelSpec& level);

