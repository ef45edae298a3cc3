#pragma once
// The automation script's raw input commands (touch, mouse, key, pad); the runner
// registers them once. Defined in input_script_commands.cpp, built into eng_app.
namespace eng {
void registerInputScriptCommands();
}
