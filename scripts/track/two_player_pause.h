#pragma once
// Whether the two-player race is paused (GameMngermul.p). The single place
// where the track code reads that flag: the speed shake lives in both race
// kinds and must stay still while the two-player race is paused.
bool twoPlayerRacePaused();
