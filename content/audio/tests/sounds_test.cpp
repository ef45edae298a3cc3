// The synthesised sounds, checked by their numbers: length, level, clean
// ends, loops that join, and music that moves through its chords.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <numbers>

#include "content/audio/sounds.h"

namespace {

constexpr float kRate = 44100.0f;

// The first channel as floats.
std::vector<float> firstChannel(const eng::AudioClip& c) {
  std::vector<float> out(static_cast<size_t>(c.frames()));
  for (int i = 0; i < c.frames(); ++i) out[i] = c.samples()[static_cast<size_t>(i) * c.channels()] / 32768.0f;
  return out;
}

float peak(const std::vector<float>& s) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  return m;
}

double rms(const std::vector<float>& s, float from, float to) {
  size_t a = static_cast<size_t>(from * kRate), b = std::min(s.size(), static_cast<size_t>(to * kRate));
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += s[i] * s[i];
  return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
}

// The strength of one frequency over a stretch (Goertzel), per sample.
double toneStrength(const std::vector<float>& s, float from, float to, float hz) {
  size_t a = static_cast<size_t>(from * kRate), b = std::min(s.size(), static_cast<size_t>(to * kRate));
  double w = 2.0 * std::numbers::pi * hz / kRate, coeff = 2.0 * std::cos(w), s1 = 0, s2 = 0;
  for (size_t i = a; i < b; ++i) {
    double s0 = s[i] + coeff * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return std::sqrt(s1 * s1 + s2 * s2 - coeff * s1 * s2) / static_cast<double>(b - a);
}

// How sharp the signal turns at sample i (the second difference): a click
// is a sharp turn that nothing around it matches.
float bend(const std::vector<float>& s, size_t i) {
  size_t n = s.size();
  return std::fabs(s[(i + n - 1) % n] - 2 * s[i % n] + s[(i + 1) % n]);
}

// Two voices of the kinds the roster has: a light four and a loping eight.
constexpr sounds::EngineVoice kFour{4, {280, 1100, 2600}, 2.0f, 0.35f, 0.10f, 5000, 0.10f, 6.0f, 7};
constexpr sounds::EngineVoice kEight{8, {160, 480, 1200}, 3.0f, 0.70f, 0.80f, 2800, 0.70f, 3.0f, 9};

struct ClipCase {
  const char* name;
  std::function<eng::AudioClipPtr()> get;
  float minSeconds, maxSeconds;
  int channels;
  bool loops;
};

const ClipCase kClips[] = {
    {"click", sounds::click, 0.03f, 0.15f, 1, false},
    {"swipe", sounds::swipe, 0.15f, 0.6f, 1, false},
    {"coins", sounds::coins, 0.5f, 2.0f, 1, false},
    {"countdownBeep", sounds::countdownBeep, 0.1f, 0.5f, 1, false},
    {"startTone", sounds::startTone, 0.3f, 1.5f, 1, false},
    {"countdown", sounds::countdown, 5.2f, 7.0f, 1, false},
    {"gearChange", sounds::gearChange, 0.2f, 1.0f, 1, false},
    {"shiftPerfect", sounds::shiftPerfect, 0.2f, 1.0f, 1, false},
    {"shiftEarly", sounds::shiftEarly, 0.2f, 1.0f, 1, false},
    {"shiftLate", sounds::shiftLate, 0.2f, 1.0f, 1, false},
    {"boost", sounds::boost, 0.8f, 3.0f, 1, false},
    {"finishWin", sounds::finishWin, 1.0f, 2.5f, 1, false},
    {"finishLoss", sounds::finishLoss, 0.8f, 2.5f, 1, false},
    {"tyreScreech", sounds::tyreScreech, 0.8f, 4.0f, 1, true},
    {"engine four", [] { return sounds::engineLoop("test_four", kFour); }, 1.0f, 4.0f, 1, true},
    {"engine eight", [] { return sounds::engineLoop("test_eight", kEight); }, 1.0f, 4.0f, 1, true},
    {"menuMusic", sounds::menuMusic, 30.0f, 60.0f, 2, true},
};

TEST(SoundsTest, EveryClipHasItsShapeAndLevel) {
  for (const auto& c : kClips) {
    SCOPED_TRACE(c.name);
    eng::AudioClipPtr clip = c.get();
    ASSERT_TRUE(clip);
    EXPECT_GE(clip->length(), c.minSeconds);
    EXPECT_LE(clip->length(), c.maxSeconds);
    EXPECT_EQ(clip->channels(), c.channels);
    std::vector<float> s = firstChannel(*clip);
    EXPECT_GT(peak(s), 0.3f) << "loud enough to hear";
    EXPECT_LT(peak(s), 0.99f) << "headroom, no clipping";
    if (c.loops) {
      // The join, end to start, turns no sharper than the sound does anywhere.
      float sharpest = 0;
      for (size_t i = 1; i + 1 < s.size(); ++i) sharpest = std::max(sharpest, bend(s, i));
      EXPECT_LE(bend(s, 0), sharpest);
      EXPECT_LE(bend(s, s.size() - 1), sharpest);
    } else {
      EXPECT_LT(std::fabs(s.front()), 0.05f) << "starts without a click";
      EXPECT_LT(std::fabs(s.back()), 0.01f) << "ends in silence";
    }
  }
}

// Each grade of a gear change has a voice the ear tells apart: the perfect
// one rings high after its clunk, the early one groans low, the late one
// rasps in the middle; and each is its own clip.
TEST(SoundsTest, EachGradeOfAGearChangeSoundsItsOwn) {
  struct Band {
    float hz;
    const char* what;
  };
  const Band bands[] = {{1318.5f, "the chime"}, {58.0f * 0.9f, "the bog's groan"}, {1700.0f, "the grind"}};
  const std::vector<float> grades[] = {firstChannel(*sounds::shiftPerfect()), firstChannel(*sounds::shiftEarly()),
                                       firstChannel(*sounds::shiftLate())};
  const char* names[] = {"perfect", "early", "late"};
  for (int g = 0; g < 3; ++g) {
    SCOPED_TRACE(names[g]);
    // Its own band is stronger in it, after the clunk, than in either other grade.
    const float from = 0.13f, to = 0.3f;
    const double own = toneStrength(grades[g], from, to, bands[g].hz);
    for (int o = 0; o < 3; ++o)
      if (o != g) EXPECT_GT(own, 2.0 * toneStrength(grades[o], from, to, bands[g].hz)) << bands[g].what << " vs " << names[o];
  }
  EXPECT_NE(sounds::shiftPerfect()->samples(), sounds::gearChange()->samples());
}

// The win climbs to a high chord; the loss falls away: each ends on notes
// below or above where it began, and the two are told apart.
TEST(SoundsTest, TheWinClimbsAndTheLossFalls) {
  const std::vector<float> win = firstChannel(*sounds::finishWin());
  const std::vector<float> loss = firstChannel(*sounds::finishLoss());
  const float c5 = 523.25f, c6 = 1046.5f, g4 = 392.0f, eb4 = 311.13f;
  struct Case { const char* what; const std::vector<float>& s; float earlyHz, lateHz, earlyFrom, earlyTo, lateFrom, lateTo; };
  const Case cases[] = {
      {"win: C5 first, the C above later", win, c5, c6, 0.0f, 0.1f, 0.5f, 1.1f},
      {"loss: G4 first, E flat below later", loss, g4, eb4, 0.0f, 0.25f, 0.35f, 0.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_GT(toneStrength(c.s, c.earlyFrom, c.earlyTo, c.earlyHz), 2.0 * toneStrength(c.s, c.earlyFrom, c.earlyTo, c.lateHz));
    EXPECT_GT(toneStrength(c.s, c.lateFrom, c.lateTo, c.lateHz), 2.0 * toneStrength(c.s, c.lateFrom, c.lateTo, c.earlyHz));
  }
  EXPECT_NE(sounds::finishWin(), sounds::finishLoss());
}

TEST(SoundsTest, MadeOnceAndAlwaysTheSame) {
  EXPECT_EQ(sounds::click(), sounds::click());
  EXPECT_EQ(sounds::engineLoop("test_four", kFour), sounds::engineLoop("test_four", kFour)) << "one clip a name";
  EXPECT_EQ(sounds::engineLoop("test_four", kFour)->name(), "engine_test_four");
  EXPECT_NE(sounds::click(), sounds::swipe());
  EXPECT_EQ(sounds::make::gearChange()->samples(), sounds::gearChange()->samples());
}

TEST(SoundsTest, AnEngineSoundsByItsVoice) {
  // The same voice on another beat, and another voice on the same beat,
  // each make a loop of their own; the same voice twice, the same loop.
  sounds::EngineVoice otherBeat = kFour;
  otherBeat.beat = kFour.beat + 1;
  const auto four = sounds::make::engineLoop("a", kFour)->samples();
  EXPECT_EQ(sounds::make::engineLoop("b", kFour)->samples(), four);
  EXPECT_NE(sounds::make::engineLoop("a", otherBeat)->samples(), four);
  EXPECT_NE(sounds::make::engineLoop("a", kEight)->samples(), four);
}

TEST(SoundsTest, EnginePitchRisesWithRpmWithinLimits) {
  float last = sounds::enginePitch(-100.0f);
  EXPECT_EQ(last, sounds::enginePitch(0.0f));
  for (float rpm = 500.0f; rpm <= 20000.0f; rpm += 500.0f) {
    float p = sounds::enginePitch(rpm);
    EXPECT_GE(p, last) << rpm;
    last = p;
  }
  EXPECT_GT(sounds::enginePitch(7000.0f), 1.5f * sounds::enginePitch(1000.0f));
  EXPECT_LE(last, 2.5f) << "the red line does not sound like a bee";
  EXPECT_GE(sounds::enginePitch(0.0f), 0.5f);
}

TEST(SoundsTest, CountdownBeepsThenTheStartTone) {
  std::vector<float> s = firstChannel(*sounds::countdown());
  struct Moment {
    float from, to;
    bool sounding;
    float hz;
  };
  const Moment moments[] = {
      {0.0f, 1.9f, false, 0}, {2.0f, 2.15f, true, 880}, {2.5f, 2.9f, false, 0},  {3.0f, 3.15f, true, 880},
      {4.0f, 4.15f, true, 880}, {4.4f, 4.9f, false, 0}, {5.0f, 5.4f, true, 1760},
  };
  for (const auto& m : moments) {
    SCOPED_TRACE(testing::Message() << m.from << " s");
    if (!m.sounding) {
      EXPECT_LT(rms(s, m.from, m.to), 0.001);
      continue;
    }
    EXPECT_GT(rms(s, m.from, m.to), 0.1);
    float other = m.hz == 880 ? 1760 : 880;
    EXPECT_GT(toneStrength(s, m.from, m.to, m.hz), 3 * toneStrength(s, m.from, m.to, other));
  }
  EXPECT_FLOAT_EQ(sounds::kCountdownStart, 5.0f);
}

// The menu music: never a dead bar, a bass that follows the chords, a beat,
// and the chord tones changing from bar to bar.
TEST(SoundsTest, MusicMovesThroughItsChords) {
  auto clip = sounds::menuMusic();
  std::vector<float> s = firstChannel(*clip);
  constexpr float kBar = 2.0f;
  int bars = static_cast<int>(clip->length() / kBar);
  for (int b = 0; b < bars; ++b) EXPECT_GT(rms(s, b * kBar, (b + 1) * kBar), 0.05) << "bar " << b;

  // Bar 0 is A minor (bass A, 110 Hz), bar 1 F major (bass F, 87.3 Hz).
  EXPECT_GT(toneStrength(s, 0.0f, 2.0f, 110.0f), 2 * toneStrength(s, 0.0f, 2.0f, 87.31f));
  EXPECT_GT(toneStrength(s, 2.0f, 4.0f, 87.31f), 2 * toneStrength(s, 2.0f, 4.0f, 110.0f));
  // E is in A minor but not in F major; F is the other way round.
  EXPECT_GT(toneStrength(s, 0.0f, 2.0f, 329.63f), 2 * toneStrength(s, 0.0f, 2.0f, 349.23f));
  EXPECT_GT(toneStrength(s, 2.0f, 4.0f, 349.23f), 2 * toneStrength(s, 2.0f, 4.0f, 329.63f));

  // From bar 4 the kick lands on the beat: the start of beat 1 is louder
  // than the off-beat after it.
  for (int b = 4; b < 16; ++b)
    EXPECT_GT(rms(s, b * kBar, b * kBar + 0.06f), 1.5 * rms(s, b * kBar + 0.25f, b * kBar + 0.31f)) << "bar " << b;

  // Both sides carry the music, and they differ (it is stereo, not mono twice).
  const auto& pcm = clip->samples();
  double diff = 0, sum = 0;
  for (size_t i = 0; i + 1 < pcm.size(); i += 2) {
    diff += std::fabs(pcm[i] - pcm[i + 1]);
    sum += std::fabs(pcm[i]) + std::fabs(pcm[i + 1]);
  }
  EXPECT_GT(diff / sum, 0.05);
}

// Where two runs of samples first part, or -1.
long firstDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
  if (a.size() != b.size()) return static_cast<long>(std::min(a.size(), b.size()));
  auto at = std::mismatch(a.begin(), a.end(), b.begin());
  return at.first == a.end() ? -1 : static_cast<long>(at.first - a.begin());
}

// The music made a step at a time is the music made in one go, to the last
// bit, however its long passes are cut.
TEST(SoundsTest, MusicMadeInStepsIsTheMusicMadeInOneGo) {
  const int frames = sounds::make::menuMusicFrames();
  const std::vector<int16_t> whole = sounds::make::menuMusicSamples();
  ASSERT_EQ(whole.size(), 2u * static_cast<size_t>(frames));
  for (int chunk : {frames, frames - 1, 65536, 4097, 1000}) {
    auto making = sounds::make::menuMusicSteps(chunk);
    int steps = 1;
    while (!making->step()) ++steps;
    EXPECT_EQ(firstDifference(making->take(), whole), -1) << "passes of " << chunk << " frames";
    // Five passes over the whole loop (its clearing, the echo, the room,
    // the level's two), each a step a piece.
    EXPECT_GE(steps, 5 * ((frames + chunk - 1) / chunk)) << "passes of " << chunk << " frames";
  }
}

// Made as a clip on the frames' thread (where there are no threads): one
// step a frame, all of it in one frame, or read half way (the rest made on
// the spot), it is the same music.
TEST(SoundsTest, MusicMadeOnTheFramesThreadIsTheMusicMadeInOneGo) {
  using us = std::chrono::microseconds;
  const std::vector<int16_t> whole = sounds::make::menuMusicSamples();
  int steps = 1;
  for (auto making = sounds::make::menuMusicSteps(); !making->step();) ++steps;
  struct Case {
    const char* what;
    us budget;
    int callsBeforeRead;  // -1: called until ready
  };
  const Case cases[] = {{"a step a frame", us(0), -1}, {"all in a frame", us(100'000'000), -1},
                        {"read half way", us(0), steps / 2}};
  for (const Case& c : cases) {
    auto clip = eng::AudioClip::laterInSteps("menuMusic", sounds::make::menuMusicFrames(), 2,
                                             [] { return sounds::make::menuMusicSteps(); },
                                             eng::AudioClip::Making::AtOnce, eng::AudioClip::Where::Frames);
    int calls = 0;
    while (!clip->ready() && calls != c.callsBeforeRead && calls <= steps) {
      eng::AudioClip::makeSome(c.budget);
      ++calls;
    }
    if (c.callsBeforeRead < 0) EXPECT_EQ(calls, c.budget.count() ? 1 : steps) << c.what;
    EXPECT_EQ(firstDifference(clip->samples(), whole), -1) << c.what;
  }
}

}  // namespace
