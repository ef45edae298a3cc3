#include "content/audio/synth.h"

#include <algorithm>

namespace sounds::synth {

void Biquad::tune(float hz, float q) {
  hz = std::clamp(hz, 10.0f, 0.45f * kRate);
  q = std::max(q, 0.05f);
  float w0 = kTwoPi * hz / kRate;
  float c = std::cos(w0);
  float alpha = std::sin(w0) / (2.0f * q);
  float a0 = 1.0f + alpha;
  switch (kind_) {
    case Kind::Low:
      b0_ = b2_ = (1.0f - c) * 0.5f / a0;
      b1_ = (1.0f - c) / a0;
      break;
    case Kind::High:
      b0_ = b2_ = (1.0f + c) * 0.5f / a0;
      b1_ = -(1.0f + c) / a0;
      break;
    case Kind::Band:  // 0 dB at the centre
      b0_ = alpha / a0;
      b1_ = 0.0f;
      b2_ = -alpha / a0;
      break;
  }
  a1_ = -2.0f * c / a0;
  a2_ = (1.0f - alpha) / a0;
}

void Stereo::mixWrapped(const Buffer& sound, int start, float gain, float pan) {
  int n = frames();
  if (n == 0) return;
  float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * std::numbers::pi_v<float>;
  float gl = gain * std::cos(angle), gr = gain * std::sin(angle);
  int at = ((start % n) + n) % n;
  for (float s : sound) {
    left[at] += s * gl;
    right[at] += s * gr;
    if (++at == n) at = 0;
  }
}

void Stereo::mixWrapped(const Stereo& sound, int start, float gain) {
  int n = frames();
  if (n == 0) return;
  int at = ((start % n) + n) % n;
  for (int i = 0; i < sound.frames(); ++i) {
    left[at] += sound.left[i] * gain;
    right[at] += sound.right[i] * gain;
    if (++at == n) at = 0;
  }
}

void mixWrapped(Buffer& loop, const Buffer& sound, int start, float gain) {
  int n = static_cast<int>(loop.size());
  if (n == 0) return;
  int at = ((start % n) + n) % n;
  for (float s : sound) {
    loop[at] += s * gain;
    if (++at == n) at = 0;
  }
}

void LoopNotes::render(int first, int count, float* out) const {
  std::fill(out, out + count, 0.0f);
  const int n = frames_, end = first + count;
  if (n <= 0) return;
  for (const Note& note : notes_) {
    const Buffer& sound = *note.sound;
    const int length = static_cast<int>(sound.size());
    // Round k of the loop holds the sound's frames [k n - start, (k + 1) n - start),
    // at the loop's frames [0, n) (round 0 from `start`); mixWrapped adds them in
    // that order.
    const int start = ((note.start % n) + n) % n;
    for (int round = 0; round * n - start < length; ++round) {
      const int offset = round * n - start;  // the sound's frame at loop frame 0 of this round
      const int from = std::max({first, -offset, 0}), to = std::min({end, length - offset, n});
      for (int i = from; i < to; ++i) out[i - first] += sound[static_cast<size_t>(i + offset)] * note.gain;
    }
  }
}

namespace {
// Freeverb's tunings at 44.1 kHz; the right side is a little longer.
constexpr int kCombLengths[4] = {1116, 1188, 1277, 1356};
constexpr int kAllpassLengths[2] = {556, 441};
constexpr int kStereoSpread = 23;
constexpr float kAllpassFeedback = 0.5f;
constexpr float kReverbInput = 0.12f;
}  // namespace

Reverb::Reverb(float decaySeconds, float damping) {
  auto setup = [&](Line& l, int length, bool comb) {
    l.data.assign(static_cast<size_t>(length), 0.0f);
    // Each pass round a comb loses what makes it fall 60 dB in decaySeconds.
    l.feedback = comb ? std::pow(10.0f, -3.0f * static_cast<float>(length) / (decaySeconds * kRate))
                      : kAllpassFeedback;
    l.damp = damping;
  };
  for (int i = 0; i < 4; ++i) setup(combs_[i], kCombLengths[i], true);
  for (int i = 0; i < 2; ++i) {
    setup(allpassL_[i], kAllpassLengths[i], false);
    setup(allpassR_[i], kAllpassLengths[i] + kStereoSpread, false);
  }
}

// Block by block, the four combs side by side with their state in locals: a
// comb's feedback is a chain of dependent steps, so four chains at once keep
// the processor busy where one would leave it waiting.
void Reverb::combs(const float* in, float* wet, int count) {
  float* data[4];
  size_t pos[4], size[4];
  float store[4], feedback[4], damp[4];
  for (int c = 0; c < 4; ++c) {
    data[c] = combs_[c].data.data();
    pos[c] = combs_[c].pos;
    size[c] = combs_[c].data.size();
    store[c] = combs_[c].store;
    feedback[c] = combs_[c].feedback;
    damp[c] = combs_[c].damp;
  }
  for (int i = 0; i < count; ++i) {
    float x = in[i] * kReverbInput, sum = 0.0f;
    for (int c = 0; c < 4; ++c) {
      float y = data[c][pos[c]];
      store[c] = y + (store[c] - y) * damp[c];
      data[c][pos[c]] = x + store[c] * feedback[c];
      if (++pos[c] == size[c]) pos[c] = 0;
      sum += y;
    }
    wet[i] = sum;
  }
  for (int c = 0; c < 4; ++c) {
    combs_[c].pos = pos[c];
    combs_[c].store = store[c];
  }
}

void Reverb::allpass(Line& l, float* io, int count) {
  float* data = l.data.data();
  size_t pos = l.pos, size = l.data.size();
  float feedback = l.feedback;
  for (int i = 0; i < count; ++i) {
    float delayed = data[pos];
    data[pos] = io[i] + delayed * feedback;
    if (++pos == size) pos = 0;
    io[i] = delayed - io[i];
  }
  l.pos = pos;
}

void Reverb::run(const float* in, int count, float* outL, float* outR) {
  constexpr int kBlock = 4096;
  float wet[kBlock], right[kBlock];
  for (int done = 0; done < count; done += kBlock) {
    int m = std::min(kBlock, count - done);
    combs(in + done, wet, m);
    std::copy(wet, wet + m, right);
    for (auto& a : allpassL_) allpass(a, wet, m);
    for (auto& a : allpassR_) allpass(a, right, m);
    if (!outL) continue;
    for (int i = 0; i < m; ++i) {
      outL[done + i] += wet[i];
      outR[done + i] += right[i];
    }
  }
}

PingPongDelay::PingPongDelay(float seconds, float feedback)
    : l_(static_cast<size_t>(std::max(1, samplesFor(seconds))), 0.0f), r_(l_.size(), 0.0f), feedback_(feedback) {}

void PingPongDelay::run(const float* in, int count, float* outL, float* outR) {
  float *l = l_.data(), *r = r_.data();
  size_t pos = pos_, size = l_.size();
  for (int i = 0; i < count; ++i) {
    float el = l[pos], er = r[pos];
    // The left echo feeds the right line and back: each repeat changes sides.
    l[pos] = in[i] + er * feedback_;
    r[pos] = el * feedback_;
    if (++pos == size) pos = 0;
    if (outL) {
      outL[i] += el;
      outR[i] += er;
    }
  }
  pos_ = pos;
}

void normalize(Buffer& b, float peak) {
  float m = 0.0f;
  for (float s : b) m = std::max(m, std::fabs(s));
  if (m <= 0.0f) return;
  float g = peak / m;
  for (float& s : b) s *= g;
}

void normalize(Stereo& st, float peak) {
  float m = 0.0f;
  for (float s : st.left) m = std::max(m, std::fabs(s));
  for (float s : st.right) m = std::max(m, std::fabs(s));
  if (m <= 0.0f) return;
  float g = peak / m;
  for (float& s : st.left) s *= g;
  for (float& s : st.right) s *= g;
}

void fadeEnds(Buffer& b, float inSeconds, float outSeconds) {
  int n = static_cast<int>(b.size());
  int in = std::min(n, samplesFor(inSeconds)), out = std::min(n, samplesFor(outSeconds));
  for (int i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (int i = 0; i < out; ++i) b[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

eng::AudioClipPtr toClip(const char* name, const Buffer& mono) { return eng::AudioClip::fromFloat(name, mono); }

std::vector<int16_t> interleavedPcm(const Stereo& stereo) {
  std::vector<int16_t> interleaved(static_cast<size_t>(stereo.frames()) * 2);
  for (int i = 0; i < stereo.frames(); ++i) {
    interleaved[2 * i] = toPcm(stereo.left[i]);
    interleaved[2 * i + 1] = toPcm(stereo.right[i]);
  }
  return interleaved;
}

eng::AudioClipPtr toClip(const char* name, const Stereo& stereo) {
  return std::make_shared<eng::AudioClip>(name, interleavedPcm(stereo), 2);
}

}  // namespace sounds::synth
