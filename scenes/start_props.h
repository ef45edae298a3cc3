#pragma once
// The props by the start line that move: a drum rolling off the verge into a
// crate, which it dents where it strikes (the crate's own copy of its mesh),
// and the amber beacons spinning on the start gantry's posts.
namespace eng {
class Engine;
}

void buildStartProps(eng::Engine& engine);
