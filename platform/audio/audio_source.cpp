#include "platform/audio/audio_source.h"

#include <map>

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/core/describe.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace eng {

namespace {
// OpenAL wants a pitch above zero; far beyond a few octaves nothing sounds.
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 8.0f;
}  // namespace

void AudioSource::describe(Describer& d) {
  d.field("volume", volume);
  d.field("pitch", pitch);
  d.field("loop", loop);
  d.field("playOnAwake", playOnAwake);
  d.field("mute", mute);
  d.field("spatial", spatial);
  d.field("isPlaying", FieldRef{[this]() -> Value { return isPlaying(); }, {}});
  d.field("isPaused", FieldRef{[this]() -> Value { return isPaused(); }, {}});
  d.field("time", FieldRef{[this]() -> Value { return time(); }, {}});
  d.field("clip", FieldRef{[this]() -> Value { return clip ? clip->name() : std::string(); }, {}});
  d.op("play", &AudioSource::play);
  d.op("pause", &AudioSource::pause);
  d.op("unPause", &AudioSource::unPause);
  d.op("stop", &AudioSource::stop);
}

Audio* AudioSource::audio() {
  if (!audio_) {
    audio_ = &engine().subsystem<Audio>();
    audio_->addSource(*this);
  }
  return audio_;
}

void AudioSource::created() { audio(); }

void AudioSource::enabled() {
  if (playOnAwake) play();
}

// Like a switched-off radio: an inactive object is silent and starts over
// when it is shown again (playOnAwake), as the race countdown relies on.
void AudioSource::disabled() { stop(); }

void AudioSource::destroyed() { detachFromAudio(); }

AudioSource::~AudioSource() { detachFromAudio(); }

void AudioSource::detachFromAudio() {
  if (!audio_) return;
  audio_->deleteSourceHandle(handle_);
  audio_->removeSource(*this);
  audio_ = nullptr;
  handle_ = 0;
  pushedHandle_ = 0;  // OpenAL may hand the same name out again, fresh
  boundClip_ = 0;
  waiting_ = nullptr;
  if (state_ == State::Playing) state_ = State::Stopped;
}

// A clip assigned while playing is heard from the next play on, not at once.
bool AudioSource::bindClip() {
  Audio* a = audio();
  if (!a->hasDevice()) return true;  // state only
  if (!handle_) {
    handle_ = a->newSourceHandle();
    pushedHandle_ = 0;
  }
  if (!handle_) return false;
  if (boundClip_ == clip->id()) return true;
  waiting_ = nullptr;
  // A clip made only when heard begins once a device that is heard plays it.
  if (a->deviceClockRuns()) clip->prepare();
  if (!clip->ready()) {
    // Still being made: the source plays on its own clock until the samples
    // are there (Audio::advanceSources), then joins in at that point.
    waiting_ = clip;
    return true;
  }
  unsigned buffer = a->bufferFor(clip);
  if (!buffer) return false;
  alSourceStop(handle_);
  alSourcei(handle_, AL_BUFFER, static_cast<ALint>(buffer));
  boundClip_ = clip->id();
  return true;
}

namespace {
std::map<int, AudioSource::StartListener>& startListeners() {
  static std::map<int, AudioSource::StartListener> listeners;
  return listeners;
}
}  // namespace

int AudioSource::addStartListener(StartListener listener) {
  static int next = 1;
  startListeners()[next] = std::move(listener);
  return next++;
}

void AudioSource::removeStartListener(int id) { startListeners().erase(id); }

void AudioSource::play() {
  if (!clip || !isActiveAndEnabled()) return;
  audio()->makeCurrent();
  if (!bindClip()) return;
  state_ = State::Playing;
  clock_ = 0.0;
  oneShotDone_ = false;
  pushSettings();
  if (handle_ && !waiting_) {
    alSourceStop(handle_);  // a playing or paused source starts over
    alSourcePlay(handle_);
  }
  auto listeners = startListeners();  // a listener may remove itself
  for (auto& [id, listener] : listeners) listener(clip->name());
}

void AudioSource::pause() {
  if (state_ != State::Playing) return;
  state_ = State::Paused;
  if (audio_ && handle_) {
    audio_->makeCurrent();
    alSourcePause(handle_);
  }
}

void AudioSource::unPause() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  if (audio_ && handle_ && !waiting_) {
    audio_->makeCurrent();
    pushSettings();
    alSourcePlay(handle_);  // a paused OpenAL source carries on from where it was
  }
}

void AudioSource::stop() {
  state_ = State::Stopped;
  clock_ = 0.0;
  if (audio_ && handle_) {
    audio_->makeCurrent();
    alSourceStop(handle_);
  }
}

void AudioSource::joinWhenMade() {
  if (!waiting_ || !waiting_->ready() || !audio_ || !handle_) return;
  const AudioClipPtr made = std::move(waiting_);
  waiting_ = nullptr;
  audio_->makeCurrent();
  const unsigned buffer = audio_->bufferFor(made);
  if (!buffer) return;
  alSourceStop(handle_);
  alSourcei(handle_, AL_BUFFER, static_cast<ALint>(buffer));
  boundClip_ = made->id();
  if (state_ == State::Stopped) return;
  // In at the point its own clock reached.
  const double len = made->length();
  const double at = loop && len > 0.0 ? std::fmod(clock_, len) : std::min(clock_, len);
  pushSettings();
  alSourcef(handle_, AL_SEC_OFFSET, static_cast<ALfloat>(at));
  if (state_ == State::Playing) alSourcePlay(handle_);
  else alSourcePause(handle_);
}

void AudioSource::finish() {
  state_ = State::Stopped;
  clock_ = 0.0;
  if (audio_ && handle_) alSourceStop(handle_);
}

float AudioSource::time() const {
  if (state_ == State::Stopped || !clip) return 0.0f;
  if (audio_ && handle_ && !waiting_ && audio_->deviceClockRuns()) {
    audio_->makeCurrent();
    ALfloat seconds = 0.0f;
    alGetSourcef(handle_, AL_SEC_OFFSET, &seconds);
    return seconds;
  }
  double len = clip->length();
  return static_cast<float>(loop && len > 0.0 ? std::fmod(clock_, len) : std::min(clock_, len));
}

void AudioSource::pushSettings() {
  if (!handle_) return;
  // Only what changed goes to OpenAL: each call takes the mixer's lock, and
  // most sources sit unchanged frame after frame.
  Pushed now;
  now.gain = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  now.pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  now.loop = loop;
  now.referenceDistance = std::max(minDistance, 0.001f);
  now.maxDistance = std::max(maxDistance, minDistance);
  now.spatial = spatial;
  if (spatial) {
    const glm::vec3 p = transform().position();
    now.position = glm::vec3(p.x, p.y, -p.z);  // OpenAL's z points back
  }
  const bool all = pushedHandle_ != handle_;
  const Pushed& was = pushed_;
  if (all || now.gain != was.gain) alSourcef(handle_, AL_GAIN, now.gain);
  if (all || now.pitch != was.pitch) alSourcef(handle_, AL_PITCH, now.pitch);
  if (all || now.loop != was.loop) alSourcei(handle_, AL_LOOPING, now.loop ? AL_TRUE : AL_FALSE);
  if (all || now.referenceDistance != was.referenceDistance)
    alSourcef(handle_, AL_REFERENCE_DISTANCE, now.referenceDistance);
  if (all || now.maxDistance != was.maxDistance) alSourcef(handle_, AL_MAX_DISTANCE, now.maxDistance);
  if (all || now.spatial != was.spatial) alSourcei(handle_, AL_SOURCE_RELATIVE, now.spatial ? AL_FALSE : AL_TRUE);
  if (all || now.spatial != was.spatial || now.position != was.position)
    alSource3f(handle_, AL_POSITION, now.position.x, now.position.y, now.position.z);
  pushed_ = now;
  pushedHandle_ = handle_;
}

AudioSource& AudioSource::playClipAtPoint(Engine& engine, AudioClipPtr clip, const glm::vec3& position,
                                          float volume) {
  Object& o = engine.createObject("One shot audio");
  o.transform.setPosition(position);
  auto& s = o.add<AudioSource>();
  s.playOnAwake = false;
  s.spatial = true;
  s.oneShot_ = true;
  s.clip = std::move(clip);
  s.volume = volume;
  s.play();
  // Nothing to hear (no clip, or an engine outside its frames): it still
  // goes away at the end of the frame.
  if (!s.isPlaying()) {
    s.oneShotDone_ = true;
    engine.destroy(o);
  }
  return s;
}

}  // namespace eng
