#pragma once
// The two-player level "level11" at build index 15: a straight road, each
// player's ten roster cars side by side (the first player's in the lane at
// x = +2.5, the second's at x = -2.5), the leader camera rig between them,
// the finish line at z = 430 with the finish camera beyond, and the end
// point at z = 445 that decides the winner.
namespace eng {
class Engine;
}

void buildLevel11(eng::Engine& engine);
// Puts "level11" into the build list.
void registerLevel11(eng::Engine& engine);
