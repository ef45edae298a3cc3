#pragma once
// The command-line tools over the game, in the game's binary: the dyno
// (`--dyno`), the balance run (`--balance`) and the race bot of the
// automation script (`bot ...`).
namespace tools {

// Adds the tools' run modes and script commands.
void registerTools();

}  // namespace tools
