#include "scripts/frontend/sound_controller.h"

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "scripts/state/sound.h"

void SoundController::created() {
  if (auto* source = object().get<eng::AudioSource>()) source->volume = sound::level();
}
