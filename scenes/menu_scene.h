#pragma once
// The main menu, "menu" at build index 0, where the game opens: the privacy
// notice over everything until it is accepted, the main panel (cash, the
// daily reward, play, settings, the two store links, quit), the settings
// (sound and music, each a slider and an on/off toggle with its icon), the
// mode choice with the two players' names, and the quit dialog. Every
// control has a key (and the main ones a gamepad button) shown on it;
// Escape (or pad B) walks back through the panels.
#include "platform/app/load_steps.h"

namespace eng {
class Engine;
}

void buildMenu(eng::Engine& engine);
void registerMenu(eng::Engine& engine);
// The menu's heavy pieces, made behind the window's loading frame: its sounds
// and pictures before the build, its first screen's text after it.
eng::ScenePreparation menuPreparation(eng::Engine& engine);
