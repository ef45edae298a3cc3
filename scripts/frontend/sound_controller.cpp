#include "scripts/frontend/sound_controller.h"

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/prefs/prefs.h"
#include "scripts/state/keys.h"

void SoundController::created() {
  if (auto* source = object().get<eng::AudioSource>()) source->volume = eng::Prefs::current().getFloat(keys::kSound);
}
