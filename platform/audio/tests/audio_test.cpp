// Audio through the loopback device: what a player would hear, measured.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <numbers>

#include "platform/audio/audio.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/describe.h"
#include "platform/core/log.h"
#include "platform/core/testing.h"

namespace eng {
namespace {

constexpr int kRate = Audio::kSampleRate;
constexpr int kSettle = 1024;   // frames for OpenAL's gain ramps to settle
constexpr int kMeasure = 4410;  // 0.1 s

AudioClipPtr sineClip(float seconds, float hz = 440.0f, float amplitude = 0.5f) {
  std::vector<float> s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * hz * static_cast<float>(i) / kRate);
  return AudioClip::fromFloat("sine", s);
}

struct Loudness {
  double left = 0, right = 0;
  double both() const { return std::sqrt((left * left + right * right) / 2); }
};

Loudness rms(const std::vector<float>& mix) {
  Loudness l;
  size_t frames = mix.size() / 2;
  for (size_t i = 0; i < frames; ++i) {
    l.left += mix[2 * i] * mix[2 * i];
    l.right += mix[2 * i + 1] * mix[2 * i + 1];
  }
  l.left = std::sqrt(l.left / std::max<size_t>(frames, 1));
  l.right = std::sqrt(l.right / std::max<size_t>(frames, 1));
  return l;
}

class AudioTest : public EngineTest {
 protected:
  Audio& audio() { return engine().subsystem<Audio>(); }
  // What is heard over the next 0.1 s, after the gains have settled.
  Loudness listen() {
    audio().render(kSettle);
    return rms(audio().render(kMeasure));
  }
  AudioSource& source(AudioClipPtr clip, bool loop = true) {
    auto& s = engine().createObject("speaker").add<AudioSource>();
    s.playOnAwake = false;
    s.clip = std::move(clip);
    s.loop = loop;
    return s;
  }
};

TEST_F(AudioTest, TestsMixIntoMemory) {
  ASSERT_TRUE(audio().hasDevice());
  EXPECT_TRUE(audio().isLoopback());
}

// The runners open the device while the first scene is built; the engine
// takes it, unless it was since asked for another kind.
TEST_F(AudioTest, ADeviceOpenedAheadIsTheEnginesUnlessTheOutputChanged) {
  Audio::openAhead();
  auto& s = source(sineClip(1.0f));
  s.play();
  ASSERT_TRUE(audio().hasDevice());
  EXPECT_TRUE(audio().isLoopback());
  EXPECT_GT(listen().both(), 0.1) << "the device opened ahead mixes what plays";

  Audio::openAhead();  // a loopback mix, and then the speakers are asked for
  Audio::setOutput(AudioOutput::Speakers);
  {
    Engine other;
    Audio& a = other.subsystem<Audio>();
    EXPECT_TRUE(a.hasDevice());
    EXPECT_FALSE(a.isLoopback()) << "the speakers (OpenAL's null device under the tests)";
  }
  Audio::setOutput(AudioOutput::Loopback);
}

struct VolumeCase {
  float sourceVolume;
  float globalVolume;
  double expectedRatio;  // against a source at 1 with the global volume at 1
};

TEST_F(AudioTest, SourceAndGlobalVolumeScaleWhatIsHeard) {
  auto& s = source(sineClip(1.0f));
  s.play();
  double full = listen().both();
  ASSERT_GT(full, 0.05);
  const VolumeCase cases[] = {
      {0.5f, 1.0f, 0.5}, {0.25f, 1.0f, 0.25}, {0.0f, 1.0f, 0.0},
      {1.0f, 0.0f, 0.0}, {1.0f, 0.5f, 0.5},   {1.0f, 1.0f, 1.0},
  };
  for (const auto& c : cases) {
    s.volume = c.sourceVolume;
    engine().setVolume(c.globalVolume);
    EXPECT_NEAR(listen().both() / full, c.expectedRatio, 0.02)
        << "source " << c.sourceVolume << ", global " << c.globalVolume;
  }
}

TEST_F(AudioTest, PauseSilencesAndResumeCarriesOn) {
  auto& s = source(sineClip(2.0f), /*loop=*/false);
  s.play();
  EXPECT_GT(listen().both(), 0.05);
  s.pause();
  float pausedAt = s.time();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  EXPECT_LT(listen().both(), 1e-4);
  EXPECT_NEAR(s.time(), pausedAt, 1e-3) << "a paused source stands still";

  s.unPause();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_GT(listen().both(), 0.05);
  EXPECT_GT(s.time(), pausedAt) << "resume carries on, it does not start over";
  EXPECT_LT(s.time(), pausedAt + 0.5f);

  s.stop();
  s.unPause();  // only a paused source resumes
  EXPECT_FALSE(s.isPlaying());
}

// Something that stops the game (an advert card) for as long as `on`.
struct GameHold : Subsystem {
  explicit GameHold(Engine&) {}
  bool on = false;
  bool holdsGame() const override { return on; }
};

TEST_F(AudioTest, AHeldGameIsSilentAndPlaysOnWhereItStoodAfterwards) {
  auto& music = source(sineClip(2.0f), /*loop=*/false);
  auto& pausedByGame = source(sineClip(2.0f, 660.0f));
  auto& startedUnderTheCard = source(sineClip(2.0f, 880.0f));
  startedUnderTheCard.playOnAwake = true;
  startedUnderTheCard.object().setActive(false);
  music.play();
  pausedByGame.play();
  pausedByGame.pause();
  frames(1);
  GameHold& hold = engine().subsystem<GameHold>();
  hold.on = true;
  frames(1);
  startedUnderTheCard.object().setActive(true);  // a scene built under the card
  frames(1);
  EXPECT_LT(listen().both(), 1e-4) << "nothing is heard under the card";
  const float musicAt = music.time();
  frames(30);
  EXPECT_NEAR(music.time(), musicAt, 1e-3);

  hold.on = false;
  frames(1);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(startedUnderTheCard.isPlaying());
  EXPECT_TRUE(pausedByGame.isPaused()) << "what the game paused stays paused";
  EXPECT_GT(listen().both(), 0.05);
  EXPECT_GT(music.time(), musicAt);
  EXPECT_LT(music.time(), musicAt + 0.5f) << "it plays on; it does not start over";
}

TEST_F(AudioTest, PlayStartsOverAndNeedsAClip) {
  auto& s = source(sineClip(2.0f), false);
  s.play();
  listen();
  EXPECT_GT(s.time(), 0.1f);
  s.play();
  EXPECT_LT(s.time(), 0.01f);

  auto& silent = source(nullptr);
  silent.play();
  EXPECT_FALSE(silent.isPlaying());
}

TEST_F(AudioTest, ClipThatDoesNotLoopEndsAndALoopGoesOn) {
  auto& once = source(sineClip(0.05f), /*loop=*/false);
  auto& looped = source(sineClip(0.05f), /*loop=*/true);
  once.play();
  looped.play();
  listen();  // 0.12 s, past both clips' end
  EXPECT_FALSE(once.isPlaying());
  EXPECT_TRUE(looped.isPlaying());
  EXPECT_EQ(audio().playingSources(), 1);
}

// A long clip's copy in the device (the menu music's) goes once no source
// has it on and another clip is loaded; one still on a source stays, and
// short clips stay loaded. Played again, the long clip is loaded again and
// heard as before.
TEST_F(AudioTest, ALongClipNoSourceHasOnIsLetGoAndLoadedAgainWhenPlayed) {
  const AudioClipPtr music = sineClip(13.0f);  // 1.1 MB of samples
  const AudioClipPtr other = sineClip(13.0f, 660.0f);
  const AudioClipPtr beep = sineClip(0.2f);
  auto* speaker = &source(music);
  speaker->play();
  const double loud = listen().both();  // heard alone
  ASSERT_GT(loud, 0.1);
  auto& kept = source(other);
  kept.play();
  ASSERT_TRUE(audio().holdsCopyOf(*music));
  auto& shortOne = source(beep, false);
  shortOne.play();
  listen();
  EXPECT_TRUE(audio().holdsCopyOf(*music)) << "still on its source";

  engine().destroy(speaker->object());
  kept.stop();
  frames(1);
  EXPECT_TRUE(audio().holdsCopyOf(*music)) << "nothing was loaded since";
  source(sineClip(0.1f), false).play();
  EXPECT_FALSE(audio().holdsCopyOf(*music)) << "no source has it on";
  EXPECT_TRUE(audio().holdsCopyOf(*other)) << "stopped, but still on its source";
  EXPECT_TRUE(audio().holdsCopyOf(*beep)) << "a short clip stays loaded";

  listen();  // past the short clip's end
  ASSERT_EQ(audio().playingSources(), 0);
  source(music).play();
  EXPECT_TRUE(audio().holdsCopyOf(*music));
  EXPECT_NEAR(listen().both(), loud, loud * 0.05);
}

TEST_F(AudioTest, ClipAtAPointEndsAndFreesItsSource) {
  Ref<Object> shot = &AudioSource::playClipAtPoint(engine(), sineClip(0.1f), {0, 0, 0}, 0.8f).object();
  frames(1);
  ASSERT_TRUE(shot);
  EXPECT_TRUE(shot->get<AudioSource>()->isPlaying());
  EXPECT_GT(listen().both(), 0.05);
  audio().render(kRate / 10);  // well past its end
  frames(1);
  EXPECT_FALSE(shot) << "the temporary object is gone";
  EXPECT_EQ(audio().playingSources(), 0);
  EXPECT_LT(listen().both(), 1e-4);
}

// Headless runs never mix: the frames' real time ends the clip instead, and
// a frozen game (time scale 0) does not hold it.
TEST_F(AudioTest, UnmixedClipAtAPointEndsWithRealTime) {
  engine().time.setTimeScale(0.0f);
  Ref<Object> shot = &AudioSource::playClipAtPoint(engine(), sineClip(0.25f), {0, 0, 0}).object();
  frames(12);  // 0.2 s
  EXPECT_TRUE(shot);
  frames(4);  // 0.27 s
  EXPECT_FALSE(shot);
}

TEST_F(AudioTest, ClipAtAPointWithoutAClipIsGoneAtTheFrameEnd) {
  Ref<Object> shot = &AudioSource::playClipAtPoint(engine(), nullptr, {0, 0, 0}).object();
  frames(1);
  EXPECT_FALSE(shot);
}

TEST_F(AudioTest, SpatialSourcesFollowTheListener) {
  auto& camera = engine().createObject("camera");
  camera.add<AudioListener>();
  camera.transform.setPosition({0, 0, -10});
  auto& s = source(sineClip(1.0f));
  s.spatial = true;
  s.play();

  s.transform().setPosition({0, 0, -10});
  double atEars = listen().both();
  s.transform().setPosition({0, 0, 0});  // 10 m ahead
  EXPECT_NEAR(listen().both() / atEars, 0.1, 0.02) << "inverse distance beyond 1 m";

  s.transform().setPosition({5, 0, -10});  // to the right of the listener
  Loudness right = listen();
  EXPECT_GT(right.right, 2 * right.left);
  camera.transform.setEulerAngles({0, 180, 0});  // turned round: now on the left
  Loudness left = listen();
  EXPECT_GT(left.left, 2 * left.right);
}

TEST_F(AudioTest, ActivationPlaysOnAwakeAndDeactivationStops) {
  auto& counter = engine().createObject("startCounter");
  counter.setActive(false);
  auto& s = counter.add<AudioSource>();
  s.clip = sineClip(1.0f);
  EXPECT_FALSE(s.isPlaying());
  counter.setActive(true);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_GT(listen().both(), 0.05);
  counter.setActive(false);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_LT(listen().both(), 1e-4);
}

TEST_F(AudioTest, PitchChangesPlaybackSpeed) {
  auto& s = source(sineClip(4.0f), false);
  s.pitch = 2.0f;
  s.play();
  audio().render(kRate / 2);
  EXPECT_NEAR(s.time(), 1.0f, 0.05f);
}

TEST_F(AudioTest, StereoClipKeepsItsSides) {
  std::vector<float> leftOnly(static_cast<size_t>(kRate) * 2, 0.0f);
  for (size_t i = 0; i < leftOnly.size(); i += 2)
    leftOnly[i] = 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * static_cast<float>(i / 2) / kRate);
  auto& s = source(AudioClip::fromFloat("left", leftOnly, 2));
  s.spatial = true;  // a stereo clip is never placed: it plays as it is
  s.transform().setPosition({50, 0, 0});
  s.play();
  Loudness l = listen();
  EXPECT_GT(l.left, 0.1);
  EXPECT_LT(l.right, 0.01 * l.left);
}

TEST_F(AudioTest, MisshapenClipIsReportedAndStaysSilent) {
  LogCapture log;
  auto clip = std::make_shared<AudioClip>("bad", std::vector<int16_t>(10, 1000), 3);
  EXPECT_TRUE(log.contains("bad"));
  EXPECT_EQ(clip->frames(), 0);
  auto& s = source(clip);
  s.play();
  EXPECT_LT(listen().both(), 1e-4);
}

// A clip made on a worker thread: its length is known at once; a source
// that plays it before it is made keeps time silently, then is heard from
// the point its clock reached.
TEST_F(AudioTest, ClipMadeLaterJoinsInWhenItIsThere) {
  std::promise<void> go;
  std::shared_future<void> gate = go.get_future().share();
  const int length = kRate * 2;
  auto clip = AudioClip::later("later", length, 1, [gate, length] {
    gate.wait();
    std::vector<int16_t> s(static_cast<size_t>(length));
    for (size_t i = 0; i < s.size(); ++i)
      s[i] = static_cast<int16_t>(16000.0f * std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * i / kRate));
    return s;
  });
  EXPECT_EQ(clip->frames(), length);
  EXPECT_FLOAT_EQ(clip->length(), 2.0f);
  EXPECT_FALSE(clip->ready());
  auto& s = source(clip, /*loop=*/false);
  s.play();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_LT(listen().both(), 1e-4) << "nothing to hear before it is made";
  frames(30);  // half a second on the source's own clock
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.5f, 0.05f);

  go.set_value();
  clip->samples();  // waits for the worker
  EXPECT_TRUE(clip->ready());
  frames(1);
  EXPECT_GT(listen().both(), 0.05) << "heard once it is there";
  EXPECT_GT(s.time(), 0.5f) << "in at the point its clock reached, not from the start";
  EXPECT_LT(s.time(), 1.0f);
}

// A clip made only when heard: a mix nobody listens to (a headless run)
// never makes it, the source keeping time on its own clock; once the mix is
// rendered it is made and joins in.
TEST_F(AudioTest, ClipMadeWhenHeardIsNotMadeForAMixNobodyHears) {
  auto made = std::make_shared<std::atomic<int>>(0);
  const int length = kRate * 2;
  auto clip = AudioClip::later(
      "whenHeard", length, 1,
      [made, length] {
        ++*made;
        std::vector<int16_t> s(static_cast<size_t>(length));
        for (size_t i = 0; i < s.size(); ++i)
          s[i] = static_cast<int16_t>(16000.0f * std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * i / kRate));
        return s;
      },
      AudioClip::Making::WhenHeard);
  auto& s = source(clip);
  s.play();
  frames(30);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.5f, 0.05f) << "it keeps time while nobody hears it";
  EXPECT_FALSE(clip->ready());
  EXPECT_EQ(made->load(), 0) << "made for a mix nobody hears";

  audio().render(kSettle);  // someone listens now
  clip->samples();          // waits for the worker it began
  frames(1);
  EXPECT_EQ(made->load(), 1);
  EXPECT_GT(listen().both(), 0.05) << "heard once it is there";
}

// A clip begun at once is made whether or not anybody listens.
TEST_F(AudioTest, ClipMadeAtOnceIsMadeWithoutAListener) {
  std::promise<void> made;
  auto done = made.get_future();
  auto clip = AudioClip::later("atOnce", 10, 1, [&made] {
    made.set_value();
    return std::vector<int16_t>(10, 0);
  });
  EXPECT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  clip->samples();
}

// Steps that number the samples they make, one a step, and count what is
// asked of them: a step run after the end, or the work begun twice, shows.
struct CountedSteps {
  std::atomic<int> begun{0}, steps{0};
  std::atomic<bool> open{true};  // while shut, a step does nothing
  int length = 100;
};
class NumberingSteps : public AudioClip::Steps {
 public:
  explicit NumberingSteps(std::shared_ptr<CountedSteps> c) : c_(std::move(c)) { ++c_->begun; }
  bool step() override {
    ++c_->steps;
    if (c_->open.load()) samples_.push_back(static_cast<int16_t>(1000 + samples_.size() % 20000));
    return static_cast<int>(samples_.size()) >= c_->length;
  }
  std::vector<int16_t> take() override { return std::move(samples_); }

 private:
  std::shared_ptr<CountedSteps> c_;
  std::vector<int16_t> samples_;
};
AudioClipPtr numberedClip(const std::shared_ptr<CountedSteps>& c, AudioClip::Making when) {
  return AudioClip::laterInSteps("numbered", c->length, 1, [c] { return std::make_unique<NumberingSteps>(c); },
                                 when, AudioClip::Where::Frames);
}
bool numbered(const std::vector<int16_t>& s, int length) {
  if (static_cast<int>(s.size()) != length) return false;
  for (int i = 0; i < length; ++i)
    if (s[i] != 1000 + i % 20000) return false;
  return true;
}

// A clip made in steps on the frames' thread: each call gives it its budget
// (one step at least), a read that cannot wait makes the rest on the spot,
// and no step is lost, run twice, or run once it is made.
TEST_F(AudioTest, ClipMadeInStepsOnTheFramesThreadRunsEachStepOnce) {
  using us = std::chrono::microseconds;
  struct Case {
    const char* what;
    us budget;
    int callsBeforeRead;  // -1: called until ready
    int wantCalls;
  };
  const Case cases[] = {
      {"one step a call", us(0), -1, 100},
      {"all in one call", us(10'000'000), -1, 1},
      {"read after 37 steps", us(0), 37, 37},
  };
  for (const Case& c : cases) {
    auto counts = std::make_shared<CountedSteps>();
    auto clip = numberedClip(counts, AudioClip::Making::WhenHeard);
    for (int i = 0; i < 5; ++i) AudioClip::makeSome(c.budget);
    EXPECT_EQ(counts->begun.load(), 0) << c.what << ": begun before anybody heard it";
    clip->prepare();
    int calls = 0;
    while (!clip->ready() && calls != c.callsBeforeRead && calls < 1000) {
      AudioClip::makeSome(c.budget);
      ++calls;
    }
    EXPECT_EQ(calls, c.wantCalls) << c.what;
    EXPECT_EQ(clip->ready(), c.callsBeforeRead < 0) << c.what;
    EXPECT_TRUE(numbered(clip->samples(), counts->length)) << c.what;
    EXPECT_TRUE(clip->ready()) << c.what;
    for (int i = 0; i < 5; ++i) AudioClip::makeSome(c.budget);
    EXPECT_EQ(counts->begun.load(), 1) << c.what;
    EXPECT_EQ(counts->steps.load(), counts->length) << c.what;
  }
}

// Played before it is made, a clip made on the frames' thread joins in
// once the frames have made it, with nobody reading its samples.
TEST_F(AudioTest, ClipMadeInStepsOnTheFramesThreadJoinsInOnceMade) {
  auto counts = std::make_shared<CountedSteps>();
  counts->length = kRate;
  counts->open = false;
  auto clip = numberedClip(counts, AudioClip::Making::AtOnce);
  auto& s = source(clip);
  s.play();
  frames(30);
  EXPECT_FALSE(clip->ready());
  EXPECT_GT(counts->steps.load(), 30) << "the frames move its making on";
  EXPECT_LT(listen().both(), 1e-4) << "nothing to hear before it is made";

  counts->open = true;
  for (int i = 0; i < 1000 && !clip->ready(); ++i) frames(1);
  ASSERT_TRUE(clip->ready());
  frames(1);
  EXPECT_GT(listen().both(), 0.01) << "heard once the frames have made it";
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioTest, ClipMadeLaterOfTheWrongLengthIsReportedAndSilent) {
  auto clip = AudioClip::later("short", kRate, 1, [] { return std::vector<int16_t>(10, 1000); });
  LogCapture log;
  EXPECT_EQ(clip->samples().size(), static_cast<size_t>(kRate)) << "silence of the promised length";
  EXPECT_TRUE(log.contains("short"));
  auto& s = source(clip);
  s.play();
  EXPECT_LT(listen().both(), 1e-4);
}

TEST_F(AudioTest, FieldsAreReadableByName) {
  auto& s = source(sineClip(1.0f));
  s.play();
  auto playing = findField(s, "isPlaying");
  ASSERT_TRUE(playing);
  EXPECT_EQ(std::get<bool>(playing->get()), true);
  auto volume = findField(s, "volume");
  ASSERT_TRUE(volume && volume->set);
  volume->set(Value{0.25f});
  EXPECT_FLOAT_EQ(s.volume, 0.25f);
  findOp(s, "pause")();
  EXPECT_TRUE(s.isPaused());
}

}  // namespace
}  // namespace eng
