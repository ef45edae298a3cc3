// Every sound is synthesised on first use and kept for the process.
#include "content/audio/sounds.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace sounds {

namespace {
// One instance, and so one static, per maker.
template <eng::AudioClipPtr (*Make)()>
eng::AudioClipPtr once() {
  static const eng::AudioClipPtr clip = Make();  // made once, thread-safe
  return clip;
}

// The same, made on a worker thread: for mono clips that a level's start
// would otherwise wait for, though nobody hears them in its first frames.
template <eng::AudioClipPtr (*Make)(), int (*Frames)()>
eng::AudioClipPtr onceLater(const char* name) {
  static const eng::AudioClipPtr clip = eng::AudioClip::later(name, Frames(), 1, [] { return Make()->samples(); });
  return clip;
}
}  // namespace

eng::AudioClipPtr click() { return once<make::click>(); }
eng::AudioClipPtr swipe() { return once<make::swipe>(); }
eng::AudioClipPtr coins() { return once<make::coins>(); }
eng::AudioClipPtr countdownBeep() { return once<make::countdownBeep>(); }
eng::AudioClipPtr startTone() { return once<make::startTone>(); }
// Silent for its first 2 s.
eng::AudioClipPtr countdown() { return onceLater<make::countdown, make::countdownFrames>("countdown"); }
eng::AudioClipPtr gearChange() { return once<make::gearChange>(); }
eng::AudioClipPtr shiftPerfect() { return once<make::shiftPerfect>(); }
eng::AudioClipPtr shiftEarly() { return once<make::shiftEarly>(); }
eng::AudioClipPtr shiftLate() { return once<make::shiftLate>(); }
eng::AudioClipPtr boost() { return once<make::boost>(); }
eng::AudioClipPtr finishWin() { return once<make::finishWin>(); }
eng::AudioClipPtr finishLoss() { return once<make::finishLoss>(); }
// Heard only once a car slides, seconds into a race.
eng::AudioClipPtr tyreScreech() { return onceLater<make::tyreScreech, make::tyreScreechFrames>("tyreScreech"); }
eng::AudioClipPtr menuMusic() {
  static const eng::AudioClipPtr clip =
      eng::AudioClip::laterInSteps("menuMusic", make::menuMusicFrames(), 2, [] { return make::menuMusicSteps(); },
                                   eng::AudioClip::Making::WhenHeard);
  return clip;
}

eng::AudioClipPtr engineLoop(std::string_view name, const EngineVoice& voice) {
  static std::mutex mutex;
  static std::map<std::string, eng::AudioClipPtr, std::less<>> clips;
  std::lock_guard lock(mutex);
  auto it = clips.find(name);
  if (it == clips.end()) {
    const std::string key(name);
    it = clips.emplace(key, eng::AudioClip::later(make::engineLoopName(name), make::engineLoopFrames(), 1,
                                                  [key, voice] { return make::engineLoop(key, voice)->samples(); }))
             .first;
  }
  return it->second;
}

}  // namespace sounds
