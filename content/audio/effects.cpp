// The short sounds: front-end clicks and swipes, the countdown, gear
// changes, the booster, tyres and coins.
#include <algorithm>

#include "content/audio/sounds.h"
#include "content/audio/synth.h"

namespace sounds::make {

using namespace synth;

// A soft, short press: a high blip that drops a little in pitch, a low
// "thock" under it, and a tick of noise for the edge.
eng::AudioClipPtr click() {
  Buffer b(static_cast<size_t>(samplesFor(0.07f)));
  Oscillator blip, thock;
  Noise noise(11);
  auto tick = Biquad::highpass(3000.0f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(static_cast<int>(i));
    float hz = 1500.0f + 700.0f * expDecay(t, 0.008f);
    float s = 0.8f * blip.sine(hz) * strike(t, 0.0005f, 0.009f);
    s += 0.45f * thock.sine(520.0f) * strike(t, 0.0008f, 0.012f);
    s += 0.35f * tick.process(noise.bipolar()) * strike(t, 0.0002f, 0.002f);
    b[i] = s;
  }
  fadeEnds(b, 0.0f, 0.01f);
  normalize(b, 0.7f);
  return toClip("click", b);
}

// Air moving past: noise through a band that sweeps up and back, loudest
// just before the middle.
eng::AudioClipPtr swipe() {
  constexpr float kLength = 0.32f;
  Buffer b(static_cast<size_t>(samplesFor(kLength)));
  Noise noise(23);
  auto band = Biquad::bandpass(600.0f, 1.4f);
  auto body = Biquad::lowpass(700.0f);
  for (size_t i = 0; i < b.size(); ++i) {
    float u = timeOf(static_cast<int>(i)) / kLength;  // 0..1 through the sweep
    float hz = 500.0f * std::pow(7.0f, std::sin(std::numbers::pi_v<float> * std::pow(u, 0.8f)));
    if (i % kTuneEvery == 0) band.tune(hz, 1.4f);
    float env = std::pow(std::sin(std::numbers::pi_v<float> * std::min(1.0f, u * 1.25f)), 2.0f);
    float n = noise.bipolar();
    b[i] = env * (band.process(n) + 0.25f * body.process(n));
  }
  fadeEnds(b, 0.002f, 0.02f);
  normalize(b, 0.55f);
  return toClip("swipe", b);
}

namespace {
// A clean electronic tone: a sine with a little of its second and third
// harmonics, a quick rise and a soft release.
Buffer tone(float hz, float length, float release, float detune) {
  Buffer b(static_cast<size_t>(samplesFor(length)));
  Oscillator a, a2, h2, h3;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(static_cast<int>(i));
    float s = a.sine(hz) + (detune > 0.0f ? 0.7f * a2.sine(hz * (1.0f + detune)) : 0.0f);
    s += 0.22f * h2.sine(2.0f * hz) + 0.08f * h3.sine(3.0f * hz);
    b[i] = s * gate(t, 0.004f, release, length) * (0.75f + 0.25f * expDecay(t, 0.08f));
  }
  normalize(b, 0.6f);
  return b;
}
constexpr float kBeepHz = 880.0f;    // A5
constexpr float kStartHz = 1760.0f;  // A6, an octave above: the cars go
}  // namespace

eng::AudioClipPtr countdownBeep() { return toClip("countdownBeep", tone(kBeepHz, 0.22f, 0.05f, 0.0f)); }
eng::AudioClipPtr startTone() { return toClip("startTone", tone(kStartHz, 0.8f, 0.35f, 0.003f)); }

int countdownFrames() { return samplesFor(kCountdownStart + 0.8f); }

eng::AudioClipPtr countdown() {
  constexpr float kFirstBeep = 2.0f, kInterval = 1.0f;
  constexpr int kBeeps = 3;
  Buffer beep = tone(kBeepHz, 0.22f, 0.05f, 0.0f);
  Buffer go = tone(kStartHz, 0.8f, 0.35f, 0.003f);
  Buffer b(static_cast<size_t>(countdownFrames()), 0.0f);
  auto put = [&](const Buffer& s, float at) {
    size_t start = static_cast<size_t>(samplesFor(at));
    for (size_t i = 0; i < s.size() && start + i < b.size(); ++i) b[start + i] += s[i];
  };
  for (int k = 0; k < kBeeps; ++k) put(beep, kFirstBeep + kInterval * static_cast<float>(k));
  put(go, kCountdownStart);
  return toClip("countdown", b);
}

// The gearbox's clunk (a low thud and a knock of filtered noise), then the
// turbo's blow-off valve: a hiss whose band falls as the pressure goes.
eng::AudioClipPtr gearChange() {
  constexpr float kLength = 0.5f, kHissStart = 0.03f;
  Buffer b(static_cast<size_t>(samplesFor(kLength)));
  Oscillator thud, thud2;
  Noise noise(37);
  auto knock = Biquad::lowpass(900.0f);
  auto hiss = Biquad::bandpass(2600.0f, 1.1f);
  auto air = Biquad::bandpass(4500.0f, 0.8f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(static_cast<int>(i));
    float s = 1.2f * (thud.sine(72.0f) + 0.5f * thud2.sine(141.0f)) * strike(t, 0.001f, 0.04f);
    float n = noise.bipolar();
    s += 0.8f * knock.process(n) * strike(t, 0.0005f, 0.015f);
    float h = t - kHissStart;
    if (i % kTuneEvery == 0) hiss.tune(2600.0f - 1400.0f * std::min(1.0f, std::max(h, 0.0f) / 0.35f), 1.1f);
    s += 0.5f * (hiss.process(n) + 0.2f * air.process(n)) * strike(h, 0.015f, 0.11f);
    b[i] = s;
  }
  fadeEnds(b, 0.0f, 0.05f);
  normalize(b, 0.8f);
  return toClip("gearChange", b);
}

// The three grades of a gear change, each the gearbox's clunk with a voice
// of its own, so the ear tells the judgement before the eye reads it.
namespace {
// The clunk alone: a low thud and a knock of filtered noise.
float clunk(float t, Oscillator& thud, Oscillator& thud2, Biquad& knock, float n) {
  float s = 1.2f * (thud.sine(72.0f) + 0.5f * thud2.sine(141.0f)) * strike(t, 0.001f, 0.04f);
  return s + 0.8f * knock.process(n) * strike(t, 0.0005f, 0.015f);
}
}  // namespace

// Perfect: a tight clunk, the blow-off valve's hiss, and two bright chimes
// a fifth apart that ring on over it.
eng::AudioClipPtr shiftPerfect() {
  constexpr float kLength = 0.6f, kChime = 0.02f, kSecond = 0.09f;
  Buffer b(static_cast<size_t>(samplesFor(kLength)));
  Oscillator thud, thud2, bell, bell2, bellHi;
  Noise noise(41);
  auto knock = Biquad::lowpass(1100.0f);
  auto hiss = Biquad::bandpass(3200.0f, 1.2f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(static_cast<int>(i));
    float n = noise.bipolar();
    float s = clunk(t, thud, thud2, knock, n);
    s += 0.35f * hiss.process(n) * strike(t - 0.02f, 0.01f, 0.08f);
    s += 0.55f * (bell.sine(1318.5f) + 0.3f * bellHi.sine(2637.0f)) * strike(t - kChime, 0.002f, 0.16f);
    s += 0.5f * bell2.sine(1975.5f) * strike(t - kSecond, 0.002f, 0.18f);
    b[i] = s;
  }
  fadeEnds(b, 0.0f, 0.06f);
  normalize(b, 0.8f);
  return toClip("shiftPerfect", b);
}

// Early: the clunk, then the engine bogging: a low, muffled groan that sags
// in pitch as the revs fall under the new gear.
eng::AudioClipPtr shiftEarly() {
  constexpr float kLength = 0.55f;
  Buffer b(static_cast<size_t>(samplesFor(kLength)));
  Oscillator thud, thud2, groan, groan2;
  Noise noise(43);
  auto knock = Biquad::lowpass(700.0f);
  auto muffle = Biquad::lowpass(380.0f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(static_cast<int>(i));
    float n = noise.bipolar();
    float s = clunk(t, thud, thud2, knock, n);
    float hz = 58.0f - 18.0f * std::min(1.0f, t / kLength);
    float g = groan.saw(hz) + 0.6f * groan2.saw(hz * 1.5f);
    s += 1.1f * muffle.process(g) * gate(t - 0.03f, 0.03f, 0.2f, 0.45f);
    b[i] = s;
  }
  fadeEnds(b, 0.0f, 0.06f);
  normalize(b, 0.8f);
  return toClip("shiftEarly", b);
}

// Late: the engine bouncing off the limiter (the revs cut and catch, fast),
// then the gears grinding in: a harsh rasp of noise.
eng::AudioClipPtr shiftLate() {
  constexpr float kLength = 0.5f, kGrind = 0.12f;
  Buffer b(static_cast<size_t>(samplesFor(kLength)));
  Oscillator thud, thud2, rev, cut;
  Noise noise(47);
  auto knock = Biquad::lowpass(900.0f);
  auto rasp = Biquad::bandpass(1700.0f, 2.5f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(static_cast<int>(i));
    float n = noise.bipolar();
    // The limiter: the engine's buzz chopped some 25 times a second.
    float chop = cut.square(25.0f) > 0.0f ? 1.0f : 0.15f;
    float s = 0.5f * rev.saw(235.0f) * chop * gate(t, 0.005f, 0.02f, kGrind);
    s += clunk(t - kGrind, thud, thud2, knock, n);
    float grind = rasp.process(n) * (0.6f + 0.4f * std::sin(2.0f * 3.14159265f * 90.0f * t));
    s += 1.4f * grind * gate(t - kGrind, 0.005f, 0.08f, 0.2f);
    b[i] = s;
  }
  fadeEnds(b, 0.002f, 0.06f);
  normalize(b, 0.8f);
  return toClip("shiftLate", b);
}

// The booster: a rush of gas rising in pitch over a swelling low rumble.
eng::AudioClipPtr boost() {
  constexpr float kLength = 1.5f;
  Buffer b(static_cast<size_t>(samplesFor(kLength)));
  Oscillator rumble, growl;
  Noise noise(41);
  auto rush = Biquad::bandpass(800.0f, 0.8f);
  auto low = Biquad::lowpass(220.0f);
  auto growlFilter = Biquad::lowpass(500.0f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(static_cast<int>(i));
    float u = t / kLength;
    if (i % kTuneEvery == 0) rush.tune(800.0f * std::pow(4.0f, std::min(1.0f, u * 1.6f)), 0.8f);
    float env = gate(t, 0.08f, 0.45f, kLength);
    float n = noise.bipolar();
    float s = 0.9f * rush.process(n) * env;
    float swell = std::min(1.0f, t / 0.4f) * env;
    s += swell * (0.5f * rumble.sine(50.0f + 40.0f * u) + 0.9f * low.process(n));
    s += 0.2f * swell * growlFilter.process(growl.saw(110.0f + 110.0f * u));
    b[i] = s;
  }
  fadeEnds(b, 0.002f, 0.05f);
  normalize(b, 0.85f);
  return toClip("boost", b);
}

// Rubber sliding on tarmac: a squeal that wavers in pitch and strength, over
// a band of hiss. Every wobble fits the loop a whole number of times, so it
// joins.
namespace {
constexpr float kScreechLoop = 1.6f;
}  // namespace

int tyreScreechFrames() { return samplesFor(kScreechLoop); }

eng::AudioClipPtr tyreScreech() {
  constexpr float kLoop = kScreechLoop;
  const int n = tyreScreechFrames();
  const float base = fitToLoop(1150.0f, kLoop);
  const float wobbleA = fitToLoop(3.7f, kLoop), wobbleB = fitToLoop(8.9f, kLoop), pulse = fitToLoop(5.2f, kLoop);
  Buffer b(static_cast<size_t>(n));
  Noise noise(53);
  Buffer hiss(static_cast<size_t>(n));
  for (float& h : hiss) h = noise.bipolar();
  // The hiss's filter runs over the loop twice; the second pass joins itself.
  auto band = Biquad::bandpass(3200.0f, 0.9f);
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < n; ++i) {
      float f = band.process(hiss[i]);
      if (pass == 1) b[i] = 0.35f * f;
    }
  double phase = 0.0;
  for (int i = 0; i < n; ++i) {
    float t = timeOf(i);
    // The squeal's phase is the integral of its wavering frequency: whole
    // cycles of the base, and sines that integrate to nothing over the loop.
    float wobble = 110.0f / (kTwoPi * wobbleA) * (1.0f - std::cos(kTwoPi * wobbleA * t)) +
                   45.0f / (kTwoPi * wobbleB) * (1.0f - std::cos(kTwoPi * wobbleB * t));
    phase = static_cast<double>(base) * t + wobble;
    float p = kTwoPi * static_cast<float>(phase - std::floor(phase));
    float squeal = std::sin(p) + 0.35f * std::sin(2.0f * p) + 0.12f * std::sin(3.0f * p);
    float strength = 0.8f + 0.2f * std::sin(kTwoPi * pulse * t);
    b[i] += 0.6f * squeal * strength;
  }
  normalize(b, 0.7f);
  return toClip("tyreScreech", b);
}

// Cash: a shower of small bright coins, each a bell-like ding (partials
// that are not quite harmonic, the higher ones dying faster).
eng::AudioClipPtr coins() {
  constexpr float kLength = 1.1f;
  struct Ding {
    float at, note, gain;
  };
  const Ding dings[] = {{0.00f, 88, 1.0f},  {0.07f, 91, 0.9f},  {0.14f, 95, 0.85f}, {0.22f, 93, 0.8f},
                        {0.30f, 96, 0.75f}, {0.40f, 100, 0.7f}, {0.52f, 98, 0.5f}};
  const float partials[][3] = {{1.0f, 1.0f, 0.25f}, {2.01f, 0.5f, 0.12f}, {2.76f, 0.35f, 0.08f},
                               {5.40f, 0.2f, 0.04f}};  // ratio, gain, decay seconds
  Buffer b(static_cast<size_t>(samplesFor(kLength)), 0.0f);
  for (const Ding& d : dings) {
    float hz = midiHz(d.note);
    int start = samplesFor(d.at);
    for (const auto& p : partials) {
      Oscillator osc(0.0f);
      for (int i = start; i < static_cast<int>(b.size()); ++i) {
        float t = timeOf(i - start);
        if (t > 8.0f * p[2]) break;
        b[i] += d.gain * p[1] * osc.sine(hz * p[0]) * strike(t, 0.001f, p[2]);
      }
    }
  }
  fadeEnds(b, 0.0f, 0.05f);
  normalize(b, 0.7f);
  return toClip("coins", b);
}

// The finish. Both are short brass-like chords (a saw's bright partials
// through a soft low-pass, each note swelling in): the win a rising major
// arpeggio that lands on a held chord with a shimmer; the loss a falling
// minor third that sags in pitch and fades, the same voice so the pair reads
// as one family.
namespace {
struct Note {
  float at, note, length, gain, bend;  // s, MIDI note, s, gain, semitones over its length
};
Buffer fanfare(const Note* notes, size_t count, float total, float shimmer) {
  Buffer b(static_cast<size_t>(samplesFor(total)), 0.0f);
  Noise noise(41);
  for (size_t n = 0; n < count; ++n) {
    const Note& d = notes[n];
    Oscillator a, a2;
    auto warm = Biquad::lowpass(midiHz(d.note) * 4.0f, 0.707f);
    const int start = samplesFor(d.at);
    for (int i = start; i < static_cast<int>(b.size()); ++i) {
      const float t = timeOf(i - start);
      if (t > d.length) break;
      const float hz = midiHz(d.note + d.bend * t / d.length);
      float v = 0.6f * a.saw(hz) + 0.4f * a2.saw(hz * 1.004f);
      v = warm.process(v);
      b[i] += d.gain * v * gate(t, 0.03f, 0.25f * d.length, d.length);
    }
  }
  if (shimmer > 0.0f) {  // a wash of high noise over the held chord
    auto air = Biquad::highpass(6000.0f);
    const float from = 0.45f;
    for (int i = samplesFor(from); i < static_cast<int>(b.size()); ++i) {
      const float t = timeOf(i) - from;
      b[i] += shimmer * air.process(noise.bipolar()) * gate(t, 0.05f, 0.6f, total - from);
    }
  }
  fadeEnds(b, 0.0f, 0.08f);
  normalize(b, 0.7f);
  return b;
}
}  // namespace

eng::AudioClipPtr finishWin() {
  // C, E, G, then the C above held over the whole chord.
  const Note notes[] = {{0.00f, 72, 0.16f, 0.8f, 0.0f}, {0.12f, 76, 0.16f, 0.8f, 0.0f},
                        {0.24f, 79, 0.16f, 0.85f, 0.0f}, {0.38f, 84, 1.0f, 1.0f, 0.0f},
                        {0.38f, 76, 1.0f, 0.6f, 0.0f},  {0.38f, 79, 1.0f, 0.6f, 0.0f}};
  return toClip("finishWin", fanfare(notes, std::size(notes), 1.5f, 0.08f));
}

eng::AudioClipPtr finishLoss() {
  // G down to E flat, sagging a semitone as it dies away.
  const Note notes[] = {{0.00f, 67, 0.35f, 0.9f, 0.0f}, {0.30f, 63, 0.9f, 1.0f, -1.0f},
                        {0.30f, 55, 0.9f, 0.6f, -1.0f}};
  return toClip("finishLoss", fanfare(notes, std::size(notes), 1.3f, 0.0f));
}

}  // namespace sounds::make
