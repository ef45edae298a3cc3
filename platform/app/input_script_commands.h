#pragma once
// The automation script's raw input commands (touch, mouse, key, pad); the
// runner registers them once.
namespace eng {
void registerInputScriptCommands();
}
