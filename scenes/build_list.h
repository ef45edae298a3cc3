#pragma once
namespace eng {
class Engine;
}

// Puts the game's scenes into the engine's build list:
// 0 "menu", 1 "store", 2 "levels", 3..12 "level1".."level10",
// 13 "levelTutorial", 14 "storemul", 15 "level11".
// Only the scenes that exist in this build are listed.
void registerScenes(eng::Engine& engine);

// Gives the engine's modules of this build their script commands.
void registerModules();
