#pragma once
// The automation script's UI commands (click, type, slide); the runner
// registers them once. Defined in ui_script_commands.cpp, built into eng_app.
namespace eng {
void registerUiScriptCommands();
}
