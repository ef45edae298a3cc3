#pragma once
// The automation script's UI commands (click, type, slide); the runner
// registers them once.
namespace eng {
void registerUiScriptCommands();
}
