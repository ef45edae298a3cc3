#pragma once
// The small toolkit our sounds are made with: oscillators, envelopes,
// filters, noise, and buffers of float samples at 44100 Hz.
//
// A loop must join without a click. Everything periodic is built from
// frequencies that fit the loop a whole number of times, and anything with
// memory (filters, delays, reverb) runs over the loop's tail first, so it
// enters the loop in the state it will leave it in (see warmLoop).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace sounds::synth {

constexpr float kRate = static_cast<float>(eng::AudioClip::kSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

using Buffer = std::vector<float>;

inline int samplesFor(float seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
inline float timeOf(int sample) { return static_cast<float>(sample) / kRate; }
inline float midiHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }
// A frequency nudged so that it fits `loopSeconds` a whole number of times.
inline float fitToLoop(float hz, float loopSeconds) {
  return std::max(1.0f, std::round(hz * loopSeconds)) / loopSeconds;
}

// Deterministic noise, the same on every run (xorshift32).
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
  float uniform() {  // 0..1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
  }
  float bipolar() { return uniform() * 2.0f - 1.0f; }  // -1..1, white

 private:
  uint32_t state_;
};

// Band-limited sawtooth and square (PolyBLEP): bright without the hiss of
// aliases that a naive ramp folds back into the audible range.
class Oscillator {
 public:
  explicit Oscillator(float phase = 0.0f) : phase_(phase) {}
  float saw(float hz) {
    float dt = hz / kRate;
    float v = 2.0f * phase_ - 1.0f - blep(phase_, dt);
    advance(dt);
    return v;
  }
  float square(float hz) {
    float dt = hz / kRate;
    float half = phase_ < 0.5f ? phase_ + 0.5f : phase_ - 0.5f;
    float v = (phase_ < 0.5f ? 1.0f : -1.0f) + blep(phase_, dt) - blep(half, dt);
    advance(dt);
    return v;
  }
  float sine(float hz) {
    float v = std::sin(kTwoPi * phase_);
    advance(hz / kRate);
    return v;
  }
  float triangle(float hz) {
    float v = 4.0f * std::fabs(phase_ - 0.5f) - 1.0f;
    advance(hz / kRate);
    return v;
  }
  float phase() const { return phase_; }

 private:
  static float blep(float t, float dt) {
    if (dt <= 0.0f) return 0.0f;
    if (t < dt) {
      t /= dt;
      return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
      t = (t - 1.0f) / dt;
      return t * t + t + t + 1.0f;
    }
    return 0.0f;
  }
  void advance(float dt) {
    phase_ += dt;
    if (phase_ >= 1.0f) phase_ -= 1.0f;  // dt stays below 1: audible pitches only
  }
  float phase_;
};

// A two-pole filter (the audio cookbook's biquads).
class Biquad {
 public:
  static Biquad lowpass(float hz, float q = 0.707f) { return Biquad(Kind::Low, hz, q); }
  static Biquad highpass(float hz, float q = 0.707f) { return Biquad(Kind::High, hz, q); }
  static Biquad bandpass(float hz, float q = 1.0f) { return Biquad(Kind::Band, hz, q); }
  // Moves the corner without losing the filter's state (sweeps).
  void tune(float hz, float q);
  float process(float x) {
    float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  enum class Kind { Low, High, Band };
  Biquad(Kind kind, float hz, float q) : kind_(kind) { tune(hz, q); }
  Kind kind_;
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float z1_ = 0, z2_ = 0;
};

// A soft clipper: about x for small x, easing toward +-1 (a cheap tanh).
inline float softClip(float x) {
  x = std::clamp(x, -3.0f, 3.0f);
  return x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
}
// Sweeping filters re-tune every this many samples: smooth to the ear, and
// the sine and cosine of a re-tune are not paid per sample.
constexpr int kTuneEvery = 16;

// Envelopes, as functions of time (seconds).
inline float expDecay(float t, float tau) { return t < 0.0f ? 0.0f : std::exp(-t / tau); }
// A fast rise, then an exponential fall: the shape of a struck sound.
inline float strike(float t, float attack, float tau) {
  if (t < 0.0f) return 0.0f;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}
// Attack, hold at full, release to zero at `length`: the shape of a held note.
inline float gate(float t, float attack, float release, float length) {
  if (t < 0.0f || t >= length) return 0.0f;
  float a = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
  float r = release > 0.0f ? std::min(1.0f, (length - t) / release) : 1.0f;
  return a * r;
}

// A stereo pair of buffers that wrap round (for loops): sounds mixed in near
// the end carry on at the start.
struct Stereo {
  Buffer left, right;
  explicit Stereo(int frames) : left(static_cast<size_t>(frames), 0.0f), right(static_cast<size_t>(frames), 0.0f) {}
  int frames() const { return static_cast<int>(left.size()); }
  // Adds a mono sound at `start` (frames), panned -1 (left) .. 1 (right) with
  // equal power, wrapping round the end.
  void mixWrapped(const Buffer& sound, int start, float gain, float pan);
  void mixWrapped(const Stereo& sound, int start, float gain);
};

// Adds a sound into a loop at `start`, wrapping round its end.
void mixWrapped(Buffer& loop, const Buffer& sound, int start, float gain);

// Sounds placed round a loop and kept, not mixed: any stretch of their sum
// is made when it is needed (an effect's input, a block at a time, without
// the loop's length of it held at once), the same to the bit as mixWrapped
// of each in turn into the whole loop. The sounds must outlive it.
class LoopNotes {
 public:
  explicit LoopNotes(int frames) : frames_(frames) {}
  void add(const Buffer& sound, int start, float gain) { notes_.push_back({&sound, start, gain}); }
  // The sum over [first, first + count) of the loop (inside it) into `out`.
  void render(int first, int count, float* out) const;
  void clear() { std::vector<Note>().swap(notes_); }

 private:
  struct Note {
    const Buffer* sound;
    int start;
    float gain;
  };
  int frames_;
  std::vector<Note> notes_;
};

// A Schroeder-style room: four combs shared by both sides, then two
// all-passes per side with different lengths for width.
class Reverb {
 public:
  explicit Reverb(float decaySeconds = 1.6f, float damping = 0.35f);
  // Adds the room's answer to `count` samples of `in` into outL/outR (both
  // null: only the room's state moves on).
  void run(const float* in, int count, float* outL, float* outR);

 private:
  struct Line {
    Buffer data;
    size_t pos = 0;
    float feedback = 0.0f;
    float damp = 0.0f;
    float store = 0.0f;
  };
  void combs(const float* in, float* wet, int count);
  static void allpass(Line& l, float* io, int count);
  Line combs_[4], allpassL_[2], allpassR_[2];
};

// An echo that bounces between the sides.
class PingPongDelay {
 public:
  PingPongDelay(float seconds, float feedback);
  void run(const float* in, int count, float* outL, float* outR);  // as Reverb::run

 private:
  Buffer l_, r_;
  size_t pos_ = 0;
  float feedback_;
};

// Runs an effect over a loop so that it joins: first over the last
// `warmSeconds` (state only), then over the whole loop, adding into `out`.
template <class Fx>
void warmLoop(Fx& fx, const Buffer& in, Stereo& out, float warmSeconds) {
  int n = static_cast<int>(in.size());
  int warm = std::min(n, samplesFor(warmSeconds));
  fx.run(in.data() + (n - warm), warm, nullptr, nullptr);
  fx.run(in.data(), n, out.left.data(), out.right.data());
}

// Scales so that the loudest sample reaches `peak`.
void normalize(Buffer& b, float peak);
void normalize(Stereo& s, float peak);
// Short fades at both ends, so a one-shot starts and stops without a click.
void fadeEnds(Buffer& b, float inSeconds, float outSeconds);

// A sample in -1..1 (clipped outside) as 16-bit, rounded.
inline int16_t toPcm(float s) {
  float c = std::clamp(s, -1.0f, 1.0f) * 32767.0f;
  return static_cast<int16_t>(c + (c >= 0.0f ? 0.5f : -0.5f));
}

eng::AudioClipPtr toClip(const char* name, const Buffer& mono);
eng::AudioClipPtr toClip(const char* name, const Stereo& stereo);
// 16-bit samples, left and right interleaved.
std::vector<int16_t> interleavedPcm(const Stereo& stereo);

}  // namespace sounds::synth
