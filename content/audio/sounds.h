#pragma once
// The game's sounds and music, synthesised by our own code. Each is made the
// first time it is asked for and kept for the rest of the process, so every
// scene and every engine shares one copy.
//
// One-shots are mono (they can be placed in the world); the music is stereo.
// Loops (engine, tyre screech, menu music) join without a click.
#include <memory>
#include <string>
#include <string_view>

#include "content/audio/engine_voice.h"
#include "platform/audio/audio_clip.h"

namespace sounds {

// Front end.
eng::AudioClipPtr click();  // a button press
eng::AudioClipPtr swipe();  // the level ring turning
eng::AudioClipPtr coins();  // cash paid

// The race start: a beep per count and the tone of the start.
eng::AudioClipPtr countdownBeep();
eng::AudioClipPtr startTone();
// The whole start in one clip for the countdown's audio source: three beeps a
// second apart from 2 s, then the start tone at 5 s, when the cars go.
eng::AudioClipPtr countdown();
constexpr float kCountdownStart = 5.0f;  // seconds from the clip's start to the start tone

// The race.
eng::AudioClipPtr gearChange();   // clunk and blow-off valve
// The player's gear change, by the gauge's judgement: a clunk and chimes
// (perfect), a clunk and the engine bogging (early), the limiter and a
// grind (late).
eng::AudioClipPtr shiftPerfect();
eng::AudioClipPtr shiftEarly();
eng::AudioClipPtr shiftLate();
eng::AudioClipPtr boost();        // the booster's rush
eng::AudioClipPtr tyreScreech();  // loops
// The result: a rising fanfare for a win, a falling, sagging pair for a loss.
eng::AudioClipPtr finishWin();
eng::AudioClipPtr finishLoss();

// A car's engine (its voice, from its roster record; `name` is the car's
// key, one clip a name): a loop of the engine at a steady speed. Play it
// looping and set the source's pitch to enginePitch(rpm) every frame.
// Made on a worker thread, like the music: a race's first frame does not
// wait for its two engines.
eng::AudioClipPtr engineLoop(std::string_view name, const EngineVoice& voice);
float enginePitch(float rpm);

// The front end's music: a 48 s loop of chords, bass, drums and melody.
// Made on a worker thread, so the menu's first frame does not wait for it
// (where there are no threads, a few milliseconds a frame); a source that
// plays it early joins in once it is there. It is begun only
// when a device that is heard plays it (or prepare() asks): a headless run
// never makes it.
eng::AudioClipPtr menuMusic();

// The same, made afresh each call (benchmarks, the WAV writer).
namespace make {
eng::AudioClipPtr click();
eng::AudioClipPtr swipe();
eng::AudioClipPtr coins();
eng::AudioClipPtr countdownBeep();
eng::AudioClipPtr startTone();
eng::AudioClipPtr countdown();
int countdownFrames();  // its length, known before it is made
eng::AudioClipPtr gearChange();
eng::AudioClipPtr shiftPerfect();
eng::AudioClipPtr shiftEarly();
eng::AudioClipPtr shiftLate();
eng::AudioClipPtr boost();
eng::AudioClipPtr tyreScreech();
int tyreScreechFrames();
eng::AudioClipPtr finishWin();
eng::AudioClipPtr finishLoss();  // its length, known before it is made
eng::AudioClipPtr engineLoop(std::string_view name, const EngineVoice& voice);
std::string engineLoopName(std::string_view name);
int engineLoopFrames();  // the length of every engine loop, known before it is made
eng::AudioClipPtr menuMusic();
std::vector<int16_t> menuMusicSamples();  // the same, interleaved
int menuMusicFrames();  // its length, known before it is made
// The same a step at a time; a step of its long passes (echo, room, level)
// takes `chunkFrames` of the loop.
constexpr int kMenuMusicChunk = 16384;
std::unique_ptr<eng::AudioClip::Steps> menuMusicSteps(int chunkFrames = kMenuMusicChunk);
}  // namespace make

}  // namespace sounds
