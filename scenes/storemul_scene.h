#pragma once
// The two-player garage "storemul" at build index 14: the garage's showroom
// with the select/buy button the two players press in turn, the prompt
// naming whose turn it is, each player's marker with the name over the
// chosen car (and again on a plate before it), the play button once both
// have chosen, and the loading screen with its bar while "level11" loads.
namespace eng {
class Engine;
}

namespace garage {

void buildStoremul(eng::Engine& engine);
void registerStoremul(eng::Engine& engine);

}  // namespace garage
