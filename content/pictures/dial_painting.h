#pragma once
// The rev dial's face is the slowest picture of a race to paint; a scene
// starts it on a worker thread before its own slow building (the scenery),
// so that the HUD finds it ready. Kept apart from hud_art.h, which brings
// the UI's sprites with it.
namespace hud {

void startDialPainting(bool twoPlayer);

}  // namespace hud
