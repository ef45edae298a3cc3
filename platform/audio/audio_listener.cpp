/*
 * Enters the listener in its engine's Audio once, and takes it out on destruction unless Audio has
 * gone first.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio.h"
#include "platform/core/engine.h"

namespace eng {

void AudioListener::created() {
  if (audio_) return;
  audio_ = &engine().subsystem<Audio>();
  audio_->addListener(*this);
}

void AudioListener::destroyed() {
  if (audio_) audio_->removeListener(*this);
  audio_ = nullptr;
}

AudioListener::~AudioListener() { destroyed(); }

}  // namespace eng
