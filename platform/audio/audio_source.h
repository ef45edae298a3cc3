#pragma once
// A sound player on an object. Its settings are plain fields that the game
// writes whenever it likes (the menu sets `volume` from the stored levels);
// the Audio subsystem hands them to OpenAL every frame.
//
// A 2D source (the default) sounds the same wherever it is; a spatial one is
// placed at its object and fades with distance from the listener
// (inverse-distance: full volume inside minDistance).
#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"

namespace eng {

class Audio;

class AudioSource : public Behaviour {
  ENG_BEHAVIOUR(AudioSource)

 public:
  AudioClipPtr clip;
  float volume = 1.0f;        // 0..1
  float pitch = 1.0f;         // playback speed; the engine sound raises it with rpm
  bool loop = false;
  bool playOnAwake = true;    // plays whenever it is enabled on an active object
  bool mute = false;
  bool spatial = false;
  float minDistance = 1.0f;   // metres of full volume around a spatial source
  float maxDistance = 500.0f; // beyond this a spatial source gets no quieter

  void describe(Describer& d) override;
  void created() override;
  void enabled() override;
  void disabled() override;
  void destroyed() override;
  ~AudioSource() override;

  // From the start of the clip (also when playing or paused). Needs a clip
  // and an active, enabled source; otherwise it does nothing.
  void play();
  void pause();    // only while playing
  void unPause();  // only while paused; carries on where it paused
  void resume() { unPause(); }
  void stop();
  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  float time() const;  // seconds into the clip

  // Plays a clip once at a point of the world, from a temporary object that
  // removes itself when the clip has ended. Returns that object's source.
  static AudioSource& playClipAtPoint(Engine& engine, AudioClipPtr clip, const glm::vec3& position,
                                      float volume = 1.0f);
  bool isOneShot() const { return oneShot_; }

  // Told the clip's name each time a clip starts playing (the automation
  // script's "expect sound" listens here). Returns an id for removal.
  using StartListener = std::function<void(const std::string& clipName)>;
  static int addStartListener(StartListener listener);
  static void removeStartListener(int id);

 private:
  friend class Audio;
  enum class State { Stopped, Playing, Paused };

  Audio* audio();      // the engine's audio, added on first use
  bool bindClip();     // the clip's buffer on our OpenAL source
  void pushSettings(); // fields to OpenAL
  void finish();       // reached the end of a clip that does not loop
  void joinWhenMade(); // a clip made later is there: bind it and play on from the clock
  void detachFromAudio();

  Audio* audio_ = nullptr;
  unsigned handle_ = 0;     // OpenAL source, made on first play
  uint64_t boundClip_ = 0;  // id of the clip on handle_
  State state_ = State::Stopped;
  double clock_ = 0.0;      // seconds played, while the device's own clock stands still
  bool oneShot_ = false;
  bool oneShotDone_ = false;
  // What pushSettings last gave OpenAL, and on which source.
  struct Pushed {
    float gain = 0.0f, pitch = 1.0f, referenceDistance = 1.0f, maxDistance = 1.0f;
    bool loop = false, spatial = false;
    glm::vec3 position{0.0f};
  };
  Pushed pushed_;
  unsigned pushedHandle_ = 0;
  AudioClipPtr waiting_;  // a clip made later, played on the clock until it is there
};

}  // namespace eng
