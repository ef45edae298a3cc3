#include "platform/audio/audio.h"

#ifndef __EMSCRIPTEN__
#include <sys/mman.h>
#endif

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/later.h"
#include "platform/core/log.h"

namespace eng {

namespace {
AudioOutput gOutput = AudioOutput::Loopback;

// Our axes are x right, y up, z forward; OpenAL's are x right, y up, z toward
// the viewer. Flipping z keeps left and right where the player expects them.
glm::vec3 toAl(const glm::vec3& v) { return {v.x, v.y, -v.z}; }
}  // namespace

struct Audio::Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;

  ~Device() {
    if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
  }
};

// The game uses no effect slots: without auxiliary sends each of OpenAL
// Soft's 256 voices is about 3 kB smaller (0.8 MB a context). The browser's
// OpenAL has no such attribute (nor the voices). Ends the list with its 0.
namespace {
std::vector<ALCint> withoutSends(std::vector<ALCint> attrs) {
#ifdef ALC_MAX_AUXILIARY_SENDS
  attrs.insert(attrs.end(), {ALC_MAX_AUXILIARY_SENDS, 0});
#endif
  attrs.push_back(0);
  return attrs;
}
}  // namespace

// The loopback mix: stereo floats at 44100 Hz, no HRTF and no output limiter,
// so what a test measures is the sources' gains and nothing else.
std::unique_ptr<Audio::Device> Audio::openLoopback() {
  auto openFn = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto renderFn = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!openFn || !renderFn) return nullptr;
  auto d = std::make_unique<Device>();
  d->device = openFn(nullptr);
  if (!d->device) return nullptr;
  const std::vector<ALCint> attrs =
      withoutSends({ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY,
                    Audio::kSampleRate, ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
  d->context = alcCreateContext(d->device, attrs.data());
  if (!d->context) return nullptr;
  d->renderSamples = renderFn;
  return d;
}

std::unique_ptr<Audio::Device> Audio::openSpeakers() {
  auto d = std::make_unique<Device>();
  d->device = alcOpenDevice(nullptr);
  if (!d->device) return nullptr;
  const std::vector<ALCint> attrs = withoutSends({});
  d->context = alcCreateContext(d->device, attrs.data());
  if (!d->context) return nullptr;
  return d;
}

void Audio::setOutput(AudioOutput output) { gOutput = output; }
AudioOutput Audio::output() { return gOutput; }

namespace {
// A loopback mix needs none of OpenAL Soft's device backends, yet at its
// first call it starts every one it knows unless told which: PulseAudio and
// JACK, some thirty libraries and a call to the sound server, in every
// headless run. It reads the list once a process; the player's own
// ALSOFT_DRIVERS still wins. Called on the game's thread, before any worker
// could read the environment.
void leaveOutTheBackends(AudioOutput output) {
  if (output != AudioOutput::Speakers) setenv("ALSOFT_DRIVERS", "null", 0);
}
}  // namespace

namespace {
// What OpenAL's mixer asks for as it opens a device (about 16 MB), with room to spare.
constexpr size_t kMixerRoom = 24u << 20;

// OpenAL does not survive a failed allocation of its mixer's buffers (it
// reads through the null pointer): under a memory limit that leaves less
// than that room, the game runs silent instead. The room is asked of the
// kernel, not of malloc: a block this large freed would raise glibc's mmap
// threshold for the rest of the run, and later large blocks would stay in
// the heap after they are freed.
bool roomForTheMixer() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  void* room = ::mmap(nullptr, kMixerRoom, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room == MAP_FAILED) return false;
  ::munmap(room, kMixerRoom);
  return true;
#endif
}
}  // namespace

Audio::Opening Audio::open(AudioOutput output) {
  Opening o;
  o.output = output;
  if (output == AudioOutput::None) return o;
  if (!roomForTheMixer()) {
    o.noRoom = true;
    return o;
  }
  if (output == AudioOutput::Speakers) {
    o.device = openSpeakers();
    o.loopback = false;
    o.speakersFailed = !o.device;
  }
  if (!o.device) {
    o.device = openLoopback();
    o.loopback = true;
  }
  return o;
}

std::future<Audio::Opening>& Audio::ahead() {
  static std::future<Opening> pending;
  return pending;
}

void Audio::openAhead() {
  if (ahead().valid()) return;
  leaveOutTheBackends(gOutput);
  ahead() = later(&Audio::open, gOutput);
}

Audio::Audio(Engine& engine) : engine_(engine) {
  Opening o;
  if (ahead().valid()) o = ahead().get();
  if (o.output != gOutput || !o.device) {  // none opened ahead, or another kind asked for since
    leaveOutTheBackends(gOutput);
    o = open(gOutput);
  }
  device_ = std::move(o.device);
  loopback_ = o.loopback;
  if (o.speakersFailed) Log::warning("audio: no sound device could be opened; the game runs silent");
  if (o.noRoom) Log::warning("audio: too little memory for the sound; the game runs silent");
  else if (!device_ && gOutput != AudioOutput::None)
    Log::warning("audio: OpenAL has no loopback device; sources keep their state without sound");
  if (!device_) return;
  makeCurrent();
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  alDopplerFactor(0.0f);  // nothing reports velocities; a shifting pitch would only be noise
}

Audio::~Audio() {
  // Behaviours that outlive their engine's audio go silent; they leave the
  // lists as they detach, so walk copies.
  for (AudioSource* s : std::vector<AudioSource*>(sources_)) s->detachFromAudio();
  for (AudioListener* l : listeners_) l->audio_ = nullptr;
  if (device_) {
    makeCurrent();
    for (auto& [id, up] : uploads_) alDeleteBuffers(1, &up.buffer);
  }
}

void Audio::makeCurrent() const {
  if (device_ && alcGetCurrentContext() != device_->context) alcMakeContextCurrent(device_->context);
}

std::vector<float> Audio::render(int frames) {
  if (!device_ || !loopback_ || frames <= 0) return {};
  makeCurrent();
  rendered_ = true;
  // Someone listens to this mix now: clips made only when heard begin.
  for (AudioSource* s : sources_)
    if (s->waiting_) s->waiting_->prepare();
  pushToDevice();
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  device_->renderSamples(device_->device, out.data(), frames);
  advanceSources(0.0f);  // picks up the sources that ended inside the mix
  return out;
}

int Audio::playingSources() const {
  return static_cast<int>(std::count_if(sources_.begin(), sources_.end(), [](auto* s) { return s->isPlaying(); }));
}

void Audio::gameHeld(bool held) {
  held_ = held;
  if (held) return;  // the sources pause in this frame's endOfFrame
  std::vector<AudioSource*> resume;
  resume.swap(heldSources_);
  for (AudioSource* s : resume)
    if (s->isPaused()) s->unPause();
}

void Audio::endOfFrame() {
  makeCurrent();
  if (held_)
    for (AudioSource* s : sources_)
      if (s->isPlaying()) {
        s->pause();
        heldSources_.push_back(s);
      }
  // A loopback device mixes only in render(), which pushes everything first:
  // until then OpenAL's copy of the settings is read by nobody.
  if (!loopback_) pushToDevice();
  // Long clips made on this thread (no worker to be had) move on a little.
  AudioClip::makeSome(AudioClip::kFrameBudget);
  advanceSources(engine_.time.unscaledDeltaTime());
  // A finished one-shot takes its temporary object with it (deferred to the
  // end of this frame, like any destroy).
  for (AudioSource* s : sources_)
    if (s->oneShot_ && !s->oneShotDone_ && s->state_ == AudioSource::State::Stopped) {
      s->oneShotDone_ = true;
      engine_.destroy(s->object());
    }
}

void Audio::pushToDevice() {
  if (!device_) return;
  // The global volume lives in the engine (it survives scene loads); read it
  // every time rather than keeping a copy that could go stale.
  // Only changes go to OpenAL (each call takes the mixer's lock).
  const float gain = engine_.volume();
  if (!listenerPushed_ || gain != pushedGain_) alListenerf(AL_GAIN, gain);
  glm::vec3 pos(0.0f), fwd(0, 0, 1), up(0, 1, 0);
  if (AudioListener* l = activeListener()) {
    pos = l->transform().position();
    fwd = l->transform().forward();
    up = l->transform().up();
  }
  glm::vec3 p = toAl(pos), f = toAl(fwd), u = toAl(up);
  if (!listenerPushed_ || p != pushedPosition_) alListener3f(AL_POSITION, p.x, p.y, p.z);
  if (!listenerPushed_ || f != pushedForward_ || u != pushedUp_) {
    const ALfloat orientation[] = {f.x, f.y, f.z, u.x, u.y, u.z};
    alListenerfv(AL_ORIENTATION, orientation);
  }
  listenerPushed_ = true;
  pushedGain_ = gain;
  pushedPosition_ = p;
  pushedForward_ = f;
  pushedUp_ = u;
  for (AudioSource* s : sources_) s->pushSettings();
}

void Audio::advanceSources(float seconds) {
  for (AudioSource* s : sources_) {
    if (s->waiting_) s->joinWhenMade();
    if (s->state_ != AudioSource::State::Playing) continue;
    if (deviceClockRuns() && !s->waiting_) {
      ALint state = AL_STOPPED;
      if (device_ && s->handle_) alGetSourcei(s->handle_, AL_SOURCE_STATE, &state);
      if (state == AL_STOPPED || state == AL_INITIAL) s->finish();
    } else if (s->clip) {
      // Nobody mixes this device, so count the time ourselves: a headless
      // race's clicks still end, and their objects still go away.
      s->clock_ += static_cast<double>(seconds) * std::max(s->pitch, 0.0f);
      if (!s->loop && s->clock_ >= s->clip->length()) s->finish();
    }
  }
}

void Audio::addSource(AudioSource& s) { sources_.push_back(&s); }
void Audio::removeSource(AudioSource& s) {
  std::erase(sources_, &s);
  std::erase(heldSources_, &s);
}
void Audio::addListener(AudioListener& l) { listeners_.push_back(&l); }
void Audio::removeListener(AudioListener& l) { std::erase(listeners_, &l); }

AudioListener* Audio::activeListener() const {
  for (AudioListener* l : listeners_)
    if (l->isActiveAndEnabled()) return l;
  return nullptr;
}

unsigned Audio::newSourceHandle() {
  if (!device_) return 0;
  makeCurrent();
  alGetError();
  ALuint h = 0;
  alGenSources(1, &h);
  if (alGetError() != AL_NO_ERROR) {
    Log::warning("audio: OpenAL has no free source; a sound is skipped");
    return 0;
  }
  return h;
}

void Audio::deleteSourceHandle(unsigned handle) {
  if (!device_ || !handle) return;
  makeCurrent();
  ALuint h = handle;
  alSourceStop(h);
  alDeleteSources(1, &h);
}

unsigned Audio::bufferFor(const AudioClipPtr& clip) {
  if (!device_ || !clip || clip->frames() == 0) return 0;
  auto it = uploads_.find(clip->id());
  if (it != uploads_.end()) return it->second.buffer;
  makeCurrent();
  // Buffers of clips that no source or cache holds any more go first, so a
  // long session does not collect them; so do the copies of long clips that
  // no source has on now (the menu's music over a race: 8.5 MB), uploaded
  // again, a copy of a few milliseconds, when one plays them again.
  constexpr size_t kLongClipBytes = size_t{1} << 20;
  for (auto i = uploads_.begin(); i != uploads_.end();) {
    const bool unheardLong = i->second.bytes >= kLongClipBytes && !boundToASource(i->first);
    if (i->second.clip.expired() || unheardLong) {
      alGetError();
      alDeleteBuffers(1, &i->second.buffer);
      // OpenAL keeps a buffer a source still has queued (one this engine
      // no longer tracks): it stays listed, to go at a later sweep.
      i = alGetError() == AL_NO_ERROR ? uploads_.erase(i) : std::next(i);
    } else {
      ++i;
    }
  }
  alGetError();
  ALuint b = 0;
  alGenBuffers(1, &b);
  ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(b, format, clip->samples().data(), static_cast<ALsizei>(clip->samples().size() * sizeof(int16_t)),
               clip->sampleRate());
  if (alGetError() != AL_NO_ERROR) {
    Log::warning("audio: clip '" + clip->name() + "' could not be loaded into OpenAL");
    alDeleteBuffers(1, &b);
    return 0;
  }
  uploads_[clip->id()] = Upload{clip, b, clip->samples().size() * sizeof(int16_t)};
  return b;
}

bool Audio::boundToASource(uint64_t clipId) const {
  for (const AudioSource* s : sources_)
    if (s->boundClip_ == clipId) return true;
  return false;
}

}  // namespace eng
