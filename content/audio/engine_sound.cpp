// Engine sounds: a loop made from a car's voice (cylinders, exhaust
// resonances, roughness, a supercharger's whine), the engine at a steady
// speed. The game plays it looping and raises the
// pitch with rpm.
#include <algorithm>
#include <cmath>

#include "content/audio/sounds.h"
#include "content/audio/synth.h"

namespace sounds {

namespace {

using namespace synth;

// The loop is the engine at kLoopRpm: at that speed one engine cycle (two
// turns of the crank) takes 1/25 s, so the loop holds a whole number of them.
constexpr float kLoopRpm = 3000.0f;
constexpr float kLoopSeconds = 2.0f;

Buffer makeEngine(const EngineVoice& v) {
  const int n = samplesFor(kLoopSeconds);
  const float cycleHz = kLoopRpm / 120.0f;  // four strokes: one cycle per two turns
  const int cycles = static_cast<int>(std::lround(cycleHz * kLoopSeconds));
  const float firingHz = cycleHz * static_cast<float>(v.cylinders);
  Noise noise(v.beat);

  // Each cylinder fires a little early or late, and a little harder or
  // softer, the same every cycle (the engine's own beat); every firing also
  // varies a little on its own (combustion is never exactly the same).
  std::vector<float> offset(v.cylinders), strength(v.cylinders);
  for (int c = 0; c < v.cylinders; ++c) {
    offset[c] = v.roughness * 0.12f * noise.bipolar();
    strength[c] = 1.0f + v.roughness * 0.35f * noise.bipolar();
  }
  // Each firing is a pressure pulse (a sharp rise, a quick fall) and a
  // burst of combustion noise; both ring through the exhaust below.
  Buffer pulses(static_cast<size_t>(n), 0.0f), bursts(static_cast<size_t>(n), 0.0f);
  const float interval = 1.0f / firingHz;
  const float rise = interval * 0.02f, fall = interval * (0.07f + 0.08f * v.rumble);
  const float burstFall = interval * 0.35f;
  const int kernel = samplesFor(std::max(fall, burstFall) * 6.0f);
  const float riseStep = std::exp(-1.0f / (kRate * rise)), fallStep = std::exp(-1.0f / (kRate * fall));
  const float burstStep = std::exp(-1.0f / (kRate * burstFall));
  for (int cycle = 0; cycle < cycles; ++cycle) {
    // Alternate cycles pull a little harder: the loop holds an even number.
    float alternate = cycle % 2 ? 1.0f : -1.0f;
    for (int c = 0; c < v.cylinders; ++c) {
      // The lope: the firings swell and sag once a cycle.
      float lope = 1.0f + v.rumble * (0.45f * std::sin(kTwoPi * static_cast<float>(c) / v.cylinders + 0.7f) +
                                      0.15f * alternate);
      float at = (static_cast<float>(cycle * v.cylinders + c) + offset[c]) * interval;
      float gain = strength[c] * lope * (1.0f + v.roughness * 0.2f * noise.bipolar());
      int start = static_cast<int>(std::floor(at * kRate));
      // The three envelopes decay by a fixed factor a sample: one exp each
      // at the pulse's first sample, then a multiply per sample.
      int k = 0;
      while (k < kernel && (static_cast<float>(start + k) - at * kRate) / kRate < 0.0f) ++k;
      if (k >= kernel) continue;
      const float t0 = (static_cast<float>(start + k) - at * kRate) / kRate;
      float riseLeft = std::exp(-t0 / rise), fallLeft = std::exp(-t0 / fall), burstLeft = std::exp(-t0 / burstFall);
      int i = ((start + k) % n + n) % n;
      for (; k < kernel; ++k) {
        pulses[i] += gain * (1.0f - riseLeft) * fallLeft;
        bursts[i] += gain * burstLeft;
        riseLeft *= riseStep;
        fallLeft *= fallStep;
        burstLeft *= burstStep;
        if (++i == n) i = 0;
      }
    }
  }

  // The exhaust: the pulses and bursts ring through three resonances over a
  // low body, and the whole is darkened. Run twice round the loop and keep
  // the second pass, so the filters join their own tail.
  Biquad formants[3] = {Biquad::bandpass(v.formants[0], v.formantQ), Biquad::bandpass(v.formants[1], v.formantQ),
                        Biquad::bandpass(v.formants[2], v.formantQ)};
  const float formantGain[3] = {1.0f, 0.9f, 0.6f};
  auto body = Biquad::lowpass(firingHz * 1.2f, 0.9f);
  auto dark = Biquad::lowpass(v.brightness, 0.707f);
  auto mech = Biquad::highpass(2500.0f);
  Buffer hiss(static_cast<size_t>(n));
  for (float& h : hiss) h = noise.bipolar();
  const float whineHz = fitToLoop(firingHz * v.whineRatio, kLoopSeconds);
  const float burstLevel = 0.25f + 0.5f * v.roughness;
  Buffer out(static_cast<size_t>(n));
  for (int pass = 0; pass < 2; ++pass) {
    Oscillator whine;
    for (int i = 0; i < n; ++i) {
      float e = pulses[i] + burstLevel * bursts[i] * hiss[i];
      float s = 0.7f * body.process(pulses[i]);
      for (int f = 0; f < 3; ++f) s += formantGain[f] * formants[f].process(e);
      // Valve and chain noise, louder on each firing.
      s += 0.04f * mech.process(hiss[i]) * (0.3f + std::min(bursts[i], 1.5f));
      if (v.whine > 0.0f) s += 0.1f * v.whine * whine.sine(whineHz);
      s = dark.process(s);
      if (pass == 1) out[i] = s;
    }
  }
  // Saturation, harder for the rougher engines: they sound pushed, not polite.
  normalize(out, 1.0f);
  const float drive = 1.5f + 1.5f * v.roughness;
  for (float& s : out) s = softClip(drive * s);
  // A loop can lose its offset exactly: take away its mean.
  double mean = 0.0;
  for (float s : out) mean += s;
  mean /= n;
  for (float& s : out) s -= static_cast<float>(mean);
  normalize(out, 0.8f);
  // The loop is whole cycles, so it joins itself, but the first cycle starts
  // on a firing: its steep rise stood at the seam, and a source that starts
  // the loop jumps from silence to a quarter of full scale (a tick). Begin it
  // instead where the wave crosses zero most gently; it is the same loop.
  size_t from = 0;
  float gentlest = 1e9f;
  for (size_t i = 0; i < out.size(); ++i) {
    const float before = out[(i + out.size() - 1) % out.size()];
    if (before * out[i] > 0.0f) continue;  // not a crossing
    const float score = std::fabs(out[i] - before);
    if (score < gentlest) {
      gentlest = score;
      from = i;
    }
  }
  std::rotate(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(from), out.end());
  return out;
}

}  // namespace

float enginePitch(float rpm) {
  // Slower than the true ratio (rpm / kLoopRpm) so the idle still sounds
  // like an engine and the red line not like a bee; 1 near kLoopRpm.
  constexpr float kIdlePitch = 0.55f, kPitchPerRpm = 1.0f / 6000.0f, kMaxPitch = 2.4f;
  return std::clamp(kIdlePitch + std::max(rpm, 0.0f) * kPitchPerRpm, kIdlePitch, kMaxPitch);
}

namespace make {
eng::AudioClipPtr engineLoop(std::string_view name, const EngineVoice& voice) {
  return eng::AudioClip::fromFloat(engineLoopName(name), makeEngine(voice));
}

std::string engineLoopName(std::string_view name) { return "engine_" + std::string(name); }

int engineLoopFrames() { return samplesFor(kLoopSeconds); }
}  // namespace make

}  // namespace sounds
