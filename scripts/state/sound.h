#pragma once
// The stored sound-effect level, read the same way by everything that makes
// a sound effect (the click, the countdown, the cars). The main menu writes
// full volume on its first run; before that, and in a store that lost the
// key, a missing "sound" reads as the store's default for a float, 0.0, so
// every reader agrees on silence rather than some playing and some not.
#include "platform/prefs/prefs.h"

namespace sound {

// "sound" from the store, held inside 0..1.
float level(const eng::Prefs& prefs);
// The same, from the current store.
float level();

}  // namespace sound
