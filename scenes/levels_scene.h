#pragma once
// The level select, "levels" at build index 2: the ten level cards on a ring
// seen from a little above, the front card big and bright, the ones behind
// smaller and darker; flicks across the upper screen turn the ring, and the
// bottom row holds the turn buttons (Left / Right keys, the pad's D-pad) and
// START (Enter, pad A), off while the front card is locked. BACK (Escape,
// pad B) returns to the garage. A start shows the loading screen with its bar.
namespace eng {
class Engine;
}

void buildLevelSelect(eng::Engine& engine);
void registerLevelSelect(eng::Engine& engine);
