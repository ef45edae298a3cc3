#include "scripts/state/sound.h"

#include <algorithm>

#include "scripts/state/keys.h"

namespace sound {

float level(const eng::Prefs& prefs) { return std::clamp(prefs.getFloat(keys::kSound), 0.0f, 1.0f); }

float level() { return level(eng::Prefs::current()); }

}  // namespace sound
