#pragma once
// The engine's audio: one OpenAL device and context per engine, the clips
// uploaded to it, the sources and listener that play through it, and the
// global volume as the listener's gain.
//
// Two kinds of device. Windowed runs open the speakers. Tests and headless
// runs open OpenAL Soft's loopback device, which mixes into memory only when
// asked (render), so a test can measure what a player would hear and a
// headless race spends no time mixing. With no sound card the speakers fall
// back to the loopback device, and with no OpenAL at all the sources still
// keep their state, silently.
//
// Sources play in real time: freezing the game (time scale 0) leaves them
// running; the game pauses them itself where it wants silence.
#include <cstdint>
#include <future>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/core/subsystem.h"

namespace eng {

class Engine;
class AudioSource;
class AudioListener;

// Loopback: mixed into memory (headless runs, tests); Speakers: a sound
// device; None: no OpenAL device at all, the sources keep their state (a
// fuzzer's thousands of engines a second, each spared OpenAL's 7-10 ms).
enum class AudioOutput { Loopback, Speakers, None };

class Audio : public Subsystem {
 public:
  static constexpr int kSampleRate = 44100;  // of the loopback mix

  explicit Audio(Engine& engine);
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // The device that engines made from now on open (the windowed runner asks
  // for the speakers before its engine plays anything).
  static void setOutput(AudioOutput output);
  static AudioOutput output();
  // Starts opening that device on a worker thread, for the next engine's
  // audio to take: making a context takes 7-10 ms (OpenAL Soft clears its
  // voices), which then passes beside the first scene's building. The
  // runners call it once, after setOutput.
  static void openAhead();

  bool hasDevice() const { return device_ != nullptr; }
  bool isLoopback() const { return loopback_; }

  // Loopback only: mixes `frames` stereo frames, interleaved left/right
  // floats. Until the first render the sources follow the frames' real time;
  // from then on only rendered samples move them on, so a test owns the
  // clock. Empty when there is no loopback device.
  std::vector<float> render(int frames);

  // Sources that are playing now (not paused, not stopped).
  int playingSources() const;

  // Whether this device holds its own copy of clip's samples.
  bool holdsCopyOf(const AudioClip& clip) const { return uploads_.contains(clip.id()); }

  // Each frame: the listener, the global volume and the sources' settings
  // go to OpenAL (a loopback device gets them when it renders), finished
  // sources stop, and finished one-shots go away.
  void endOfFrame() override;
  // While the game is held (an advert card) every playing source pauses,
  // those that start under the card too; they play on where they were when
  // the hold ends. Sources the game paused itself stay paused.
  void gameHeld(bool held) override;

 private:
  friend class AudioSource;
  friend class AudioListener;

  // Does OpenAL's own playback position move (a device that mixes in real
  // time, or a loopback device that a test renders)?
  bool deviceClockRuns() const { return !loopback_ || rendered_; }
  void makeCurrent() const;
  void pushToDevice();
  void advanceSources(float seconds);

  void addSource(AudioSource& s);
  void removeSource(AudioSource& s);
  void addListener(AudioListener& l);
  void removeListener(AudioListener& l);
  unsigned newSourceHandle();                 // 0 when OpenAL refuses
  void deleteSourceHandle(unsigned handle);
  unsigned bufferFor(const AudioClipPtr& clip);  // uploads on first use; 0 on failure
  AudioListener* activeListener() const;

  struct Upload {
    std::weak_ptr<const AudioClip> clip;
    unsigned buffer = 0;
    size_t bytes = 0;
  };
  bool boundToASource(uint64_t clipId) const;

  struct Device;  // the OpenAL handles, kept out of this header
  static std::unique_ptr<Device> openLoopback();
  static std::unique_ptr<Device> openSpeakers();
  // The device for an output: the speakers fall back to the loopback mix.
  struct Opening {
    AudioOutput output = AudioOutput::Loopback;
    std::unique_ptr<Device> device;  // null: none could be opened
    bool loopback = true;
    bool speakersFailed = false;
    bool noRoom = false;  // too little memory left for OpenAL's mixer
  };
  static Opening open(AudioOutput output);
  static std::future<Opening>& ahead();  // openAhead's, until an engine takes it

  Engine& engine_;
  std::unique_ptr<Device> device_;  // null: no OpenAL, silent
  bool loopback_ = true;
  bool rendered_ = false;
  // The listener as last given to OpenAL.
  bool listenerPushed_ = false;
  float pushedGain_ = 1.0f;
  glm::vec3 pushedPosition_{0.0f}, pushedForward_{0.0f}, pushedUp_{0.0f};
  std::vector<AudioSource*> sources_;
  bool held_ = false;
  std::vector<AudioSource*> heldSources_;  // paused by the hold, to play on after it
  std::vector<AudioListener*> listeners_;
  std::unordered_map<uint64_t, Upload> uploads_;  // by clip id
};

}  // namespace eng
