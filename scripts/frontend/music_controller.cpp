#include "scripts/frontend/music_controller.h"

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/prefs/prefs.h"
#include "scripts/state/keys.h"

void MusicController::created() {
  if (auto* source = object().get<eng::AudioSource>())
    source->volume *= eng::Prefs::current().getFloat(keys::kMusic);
}
