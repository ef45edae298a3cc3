#include "scripts/track/two_player_pause.h"

// The two-player race manager may not be built into this tree yet. Until
// its header exists no two-player race can run, so nothing can be paused;
// once it lands this reads its static flag with no other change.
#if __has_include("scripts/multiplayer/game_mngermul.h")
#include "scripts/multiplayer/game_mngermul.h"
bool twoPlayerRacePaused() { return GameMngermul::p; }
#else
bool twoPlayerRacePaused() { return false; }
#endif
