// The front end's music: 24 bars at 120 beats a minute (48 s) in A minor,
// made to loop for as long as the player stays in the menus.
//
//   bars 0-7    Am F C G twice: pads and hats, then bass, kick and snare join
//   bars 8-15   the same chords with an arpeggio and the full beat; a fill
//   bars 16-23  F G Em Am, F G C E: half-time drums and a melody; the E
//               major chord and a rising sweep lead back round to Am
//
// Each instrument's notes are synthesised once and mixed in where the score
// puts them; the echo and the room run round the loop so the end joins the start.
#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <tuple>

#include "content/audio/sounds.h"
#include "content/audio/synth.h"

namespace sounds::make {

namespace {

using namespace synth;

constexpr float kBeat = 0.5f;  // 120 beats a minute
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 24;
constexpr float kBar = kBeat * kBeatsPerBar;
constexpr float kLoop = kBar * kBars;

int at(int bar, float beat) { return samplesFor(static_cast<float>(bar) * kBar + beat * kBeat); }

// ---- the instruments ---------------------------------------------------------

Buffer kick() {
  Buffer b(static_cast<size_t>(samplesFor(0.45f)));
  Oscillator body;
  Noise noise(3);
  auto click = Biquad::highpass(2000.0f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(static_cast<int>(i));
    float hz = 48.0f + 112.0f * expDecay(t, 0.035f);  // the thump drops in pitch
    b[i] = body.sine(hz) * strike(t, 0.001f, 0.2f) + 0.25f * click.process(noise.bipolar()) * expDecay(t, 0.003f);
  }
  fadeEnds(b, 0.0f, 0.03f);
  return b;
}

Buffer snare() {
  Buffer b(static_cast<size_t>(samplesFor(0.4f)));
  Oscillator tone;
  Noise noise(5);
  auto band = Biquad::bandpass(2000.0f, 0.7f);
  auto high = Biquad::highpass(500.0f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(static_cast<int>(i));
    float n = noise.bipolar();
    b[i] = 0.6f * tone.sine(185.0f) * strike(t, 0.001f, 0.05f) +
           (band.process(n) + 0.5f * high.process(n)) * strike(t, 0.001f, 0.11f);
  }
  fadeEnds(b, 0.0f, 0.03f);
  return b;
}

Buffer hat(float tau, uint32_t seed) {
  Buffer b(static_cast<size_t>(samplesFor(tau * 5.0f)));
  Noise noise(seed);
  auto high = Biquad::highpass(7000.0f);
  auto shine = Biquad::bandpass(10000.0f, 0.8f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(static_cast<int>(i));
    float n = noise.bipolar();
    b[i] = (high.process(n) + 0.6f * shine.process(n)) * strike(t, 0.0005f, tau);
  }
  fadeEnds(b, 0.0f, 0.01f);
  return b;
}

Buffer crash() {
  Buffer b(static_cast<size_t>(samplesFor(2.5f)));
  Noise noise(7);
  auto high = Biquad::highpass(4000.0f);
  auto body = Biquad::bandpass(6000.0f, 0.5f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(static_cast<int>(i));
    float n = noise.bipolar();
    b[i] = (high.process(n) + 0.5f * body.process(n)) * strike(t, 0.002f, 0.7f);
  }
  fadeEnds(b, 0.0f, 0.3f);
  return b;
}

// Noise whose band and strength rise into the next downbeat.
Buffer riser(float seconds) {
  Buffer b(static_cast<size_t>(samplesFor(seconds)));
  Noise noise(9);
  auto band = Biquad::bandpass(500.0f, 1.2f);
  for (size_t i = 0; i < b.size(); ++i) {
    float u = timeOf(static_cast<int>(i)) / seconds;
    if (i % kTuneEvery == 0) band.tune(500.0f * std::pow(12.0f, u), 1.2f);
    b[i] = band.process(noise.bipolar()) * u * u;
  }
  fadeEnds(b, 0.0f, 0.005f);
  return b;
}

// A round synth bass: a saw and a square, with a sine an octave down for
// weight, through a low-pass that opens on each note and closes quickly.
Buffer bassNote(int note, float length) {
  float hz = midiHz(static_cast<float>(note));
  Buffer b(static_cast<size_t>(samplesFor(length + 0.05f)));
  Oscillator saw, square, sub;
  auto filter = Biquad::lowpass(300.0f, 1.2f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(static_cast<int>(i));
    if (i % kTuneEvery == 0) filter.tune(220.0f + 1300.0f * expDecay(t, 0.09f), 1.2f);
    float s = 0.7f * saw.saw(hz) + 0.3f * square.square(hz);
    b[i] = (filter.process(s) + 0.35f * sub.sine(hz * 0.5f)) * gate(t, 0.004f, 0.04f, length + 0.05f);
  }
  return b;
}

// A warm chord: two saws a few cents apart on every note, one to each side,
// softened by a low-pass; a slow rise and a long release.
Stereo padChord(const std::array<int, 4>& notes, float cutoff, float length) {
  constexpr float kRelease = 0.9f, kDetune = 0.06f;  // semitones either way
  Stereo s(samplesFor(length + kRelease));
  for (size_t k = 0; k < notes.size(); ++k) {
    float note = static_cast<float>(notes[k]);
    Oscillator a(0.13f * static_cast<float>(k)), b(0.57f + 0.11f * static_cast<float>(k));
    float ha = midiHz(note - kDetune), hb = midiHz(note + kDetune);
    for (int i = 0; i < s.frames(); ++i) {
      float l = a.saw(ha), r = b.saw(hb);
      s.left[i] += 0.8f * l + 0.2f * r;
      s.right[i] += 0.2f * l + 0.8f * r;
    }
  }
  // The filter and the envelope are the same for every note: applied once
  // to the sum, they cost a chord what they would cost one note.
  auto fl = Biquad::lowpass(cutoff, 0.8f), fr = Biquad::lowpass(cutoff, 0.8f);
  for (int i = 0; i < s.frames(); ++i) {
    float env = gate(timeOf(i), 0.35f, kRelease, length + kRelease);
    s.left[i] = fl.process(s.left[i]) * env;
    s.right[i] = fr.process(s.right[i]) * env;
  }
  return s;
}

// A plucked note for the arpeggio: bright at the attack, darkening fast.
Buffer pluck(int note) {
  float hz = midiHz(static_cast<float>(note));
  Buffer b(static_cast<size_t>(samplesFor(0.4f)));
  Oscillator saw, square;
  auto filter = Biquad::lowpass(1000.0f, 1.0f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(static_cast<int>(i));
    if (i % kTuneEvery == 0) filter.tune(600.0f + 3800.0f * expDecay(t, 0.05f), 1.0f);
    b[i] = filter.process(0.6f * saw.saw(hz) + 0.4f * square.square(hz)) * strike(t, 0.002f, 0.12f);
  }
  fadeEnds(b, 0.0f, 0.02f);
  return b;
}

// The melody's voice: a soft flute-like tone with a vibrato that comes in
// once the note has settled.
Buffer leadNote(int note, float length) {
  constexpr float kRelease = 0.15f;
  float hz = midiHz(static_cast<float>(note));
  Buffer b(static_cast<size_t>(samplesFor(length + kRelease)));
  Oscillator body, air;
  Oscillator vibrato;
  auto filter = Biquad::lowpass(3200.0f);
  for (size_t i = 0; i < b.size(); ++i) {
    float t = timeOf(static_cast<int>(i));
    float depth = 0.004f * std::min(1.0f, std::max(0.0f, t - 0.2f) / 0.3f);  // about a fifth of a semitone
    float f = hz * (1.0f + depth * vibrato.sine(5.5f));
    float s = body.triangle(f) + 0.25f * air.sine(2.0f * f);
    b[i] = filter.process(s) * gate(t, 0.03f, kRelease, length + kRelease);
  }
  return b;
}

// ---- the score ---------------------------------------------------------------

// Plain arrays: the music may still be in the making on its worker while
// the process ends and its statics go.
struct Chord {
  std::array<int, 4> pad;  // MIDI notes
  int bass;
};
const Chord kAm{{57, 60, 64, 69}, 45};
const Chord kF{{53, 57, 60, 65}, 41};
const Chord kC{{55, 60, 64, 67}, 48};
const Chord kG{{55, 59, 62, 67}, 43};
const Chord kEm{{55, 59, 64, 67}, 40};
const Chord kE{{56, 59, 64, 68}, 40};

const Chord* chordOf(int bar) {
  static const Chord* verse[4] = {&kAm, &kF, &kC, &kG};
  static const Chord* bridge[8] = {&kF, &kG, &kEm, &kAm, &kF, &kG, &kC, &kE};
  return bar < 16 ? verse[bar % 4] : bridge[bar - 16];
}

struct Note {
  int bar;
  float beat, length;  // in beats
  int note;
};
// The melody over the bridge.
const Note kMelody[] = {
    {16, 0, 1, 69},   {16, 1, 1, 72},   {16, 2, 2, 77},                   // F
    {17, 0, 1.5f, 74}, {17, 1.5f, 0.5f, 71}, {17, 2, 2, 67},              // G
    {18, 0, 2, 76},   {18, 2, 1, 79},   {18, 3, 1, 76},                   // Em
    {19, 0, 4, 69},                                                       // Am
    {20, 0, 1, 72},   {20, 1, 1, 69},   {20, 2, 1, 72}, {20, 3, 1, 77},   // F
    {21, 0, 2, 79},   {21, 2, 1, 77},   {21, 3, 1, 74},                   // G
    {22, 0, 1.5f, 76}, {22, 1.5f, 0.5f, 74}, {22, 2, 2, 72},              // C
    {23, 0, 2, 71},   {23, 2, 2, 68},                                     // E, leaning on G# toward A
};
// Which chord tone each sixteenth of the arpeggio plays (an octave up).
constexpr int kArpPattern[16] = {0, 1, 2, 3, 1, 2, 3, 2, 0, 1, 2, 3, 2, 3, 1, 2};

// Mix levels.
constexpr float kKick = 0.8f, kSnare = 0.7f, kHat = 0.22f, kOpenHat = 0.18f, kCrash = 0.25f, kRiser = 0.3f;
constexpr float kBass = 0.4f, kPad = 0.11f, kArp = 0.2f, kLead = 0.35f;
// How much of each goes to the echo and to the room.
constexpr float kArpEcho = 0.5f, kLeadEcho = 0.35f;
constexpr float kSnareRoom = 0.5f, kArpRoom = 0.4f, kLeadRoom = 0.5f, kPadRoom = 0.3f;

// The music is made in small steps, in the order of the score, so that a
// thread that also draws frames can make it a few milliseconds at a time:
// each instrument's part a bar a step, the echo, the room and the level a
// stretch of the loop a step. Run to the end, the steps give the same
// samples however the long passes are cut.
class MusicMaking final : public eng::AudioClip::Steps {
 public:
  MusicMaking(int frames, int chunkFrames) : n_(frames), chunk_(std::max(1, chunkFrames)) { plan(); }

  bool step() override {
    if (next_ < steps_.size()) steps_[next_++]();
    if (next_ < steps_.size()) return false;
    std::vector<std::function<void()>>().swap(steps_);
    next_ = 0;
    return true;
  }
  std::vector<int16_t> take() override { return std::move(out_); }

 private:
  void add(std::function<void()> job) { steps_.push_back(std::move(job)); }
  // `job(first, count)` over [from, from + count) of the loop, a chunk a step.
  void overLoop(int from, int count, const std::function<void(int, int)>& job) {
    for (int done = 0; done < count; done += chunk_) {
      int first = from + done, m = std::min(chunk_, count - done);
      add([job, first, m] { job(first, m); });
    }
  }

  void both(const Buffer& s, int start, float dryGain, float roomGain, float pan) {
    dry_.mixWrapped(s, start, dryGain, pan);
    if (roomGain > 0.0f) mixWrapped(roomSend_, s, start, roomGain);
  }
  void echoOver(int first, int count, bool heard);
  void drumBar(int bar);
  void bassBar(int bar);
  void padBar(int bar);
  void arpBar(int bar);
  void melodyNote(const Note& m);
  void plan();

  const int n_, chunk_;
  std::vector<std::function<void()>> steps_;
  size_t next_ = 0;

  // The echo and the room hear a mono sum: only the dry mix needs sides.
  // The room's input is mixed as the score goes; the echo's few notes are
  // kept instead and mixed a block at a time as the echo runs, the loop's
  // length of it never held at once.
  Stereo dry_{0};
  Buffer roomSend_;
  LoopNotes echoed_{n_};
  std::vector<Buffer> leads_;
  static constexpr int kBlock = 4096;
  Buffer echoBlock_;
  Buffer kick_, snare_, hat_, openHat_, crash_, riser_;
  std::map<std::pair<int, int>, Buffer> bassNotes_;
  std::map<std::tuple<const Chord*, bool>, Stereo> pads_;
  std::map<int, Buffer> plucks_;
  PingPongDelay echo_{0.75f * kBeat, 0.38f};  // a dotted eighth, bouncing side to side
  Reverb room_{1.8f, 0.4f};
  float peak_ = 0.0f, clippedPeak_ = 0.0f;
  std::vector<int16_t> out_;
};

void MusicMaking::echoOver(int first, int count, bool heard) {
  for (int done = 0; done < count; done += kBlock) {
    const int a = first + done, m = std::min(kBlock, count - done);
    echoed_.render(a, m, echoBlock_.data());
    if (heard) echo_.run(echoBlock_.data(), m, dry_.left.data() + a, dry_.right.data() + a);
    else echo_.run(echoBlock_.data(), m, nullptr, nullptr);
  }
}

void MusicMaking::drumBar(int bar) {
  bool intro = bar < 4, verse = bar < 8, chorus = bar >= 8 && bar < 16, bridge = bar >= 16;
  if (!intro) {
    if (bridge) {  // half time: the kick on one, the snare on three
      both(kick_, at(bar, 0), kKick, 0, 0);
      if (bar % 2) both(kick_, at(bar, 2.5f), kKick * 0.7f, 0, 0);
      both(snare_, at(bar, 2), kSnare, kSnareRoom * kSnare, 0.05f);
    } else {
      both(kick_, at(bar, 0), kKick, 0, 0);
      both(kick_, at(bar, 2), kKick, 0, 0);
      if (chorus && bar % 2) both(kick_, at(bar, 2.5f), kKick * 0.75f, 0, 0);
      both(snare_, at(bar, 1), kSnare, kSnareRoom * kSnare, 0.05f);
      both(snare_, at(bar, 3), kSnare, kSnareRoom * kSnare, 0.05f);
    }
  }
  // Hats: eighths in the verse and the bridge, sixteenths in the chorus,
  // accented on the beat, an open hat on the last off-beat of every other bar.
  int steps = chorus ? 16 : 8;
  for (int k = 0; k < steps; ++k) {
    float beat = static_cast<float>(k) * 4.0f / static_cast<float>(steps);
    bool onBeat = std::fmod(beat, 1.0f) == 0.0f;
    float gain = kHat * (onBeat ? 0.7f : 1.0f) * (intro ? 0.7f : 1.0f);
    if (!verse && k == steps - 1 && bar % 2) {
      both(openHat_, at(bar, beat), kOpenHat, 0, 0.3f);
      continue;
    }
    both(hat_, at(bar, beat), gain, 0, k % 2 ? 0.3f : -0.2f);
  }
  if (bar == 0 || bar == 8 || bar == 16) both(crash_, at(bar, 0), kCrash, kCrash * 0.3f, -0.3f);
}

// Bass: one long note a bar in the intro, eighths after, with octave jumps
// in the chorus and quarters in the bridge.
void MusicMaking::bassBar(int bar) {
  auto bass = [&](int note, float beats, int start) {
    auto key = std::make_pair(note, static_cast<int>(beats * 100.0f));
    auto it = bassNotes_.find(key);
    if (it == bassNotes_.end()) it = bassNotes_.emplace(key, bassNote(note, beats * kBeat)).first;
    dry_.mixWrapped(it->second, start, kBass, 0.0f);
  };
  constexpr int kOctaveJumps[8] = {0, 0, 12, 0, 0, 12, 0, 12};
  int root = chordOf(bar)->bass;
  if (bar < 4) {
    bass(root, 3.8f, at(bar, 0));
  } else if (bar < 16) {
    for (int k = 0; k < 8; ++k)
      bass(root + (bar >= 8 ? kOctaveJumps[k] : 0), 0.45f, at(bar, 0.5f * static_cast<float>(k)));
  } else {
    for (int k = 0; k < 4; ++k) bass(root, 0.9f, at(bar, static_cast<float>(k)));
  }
}

// Pads: one chord a bar, brighter in the bridge.
void MusicMaking::padBar(int bar) {
  const Chord* c = chordOf(bar);
  bool bright = bar >= 16;
  auto key = std::make_tuple(c, bright);
  auto it = pads_.find(key);
  if (it == pads_.end()) it = pads_.emplace(key, padChord(c->pad, bright ? 3200.0f : 2200.0f, kBar)).first;
  dry_.mixWrapped(it->second, at(bar, 0), kPad);
  mixWrapped(roomSend_, it->second.left, at(bar, 0), kPad * kPadRoom * 0.5f);
  mixWrapped(roomSend_, it->second.right, at(bar, 0), kPad * kPadRoom * 0.5f);
  // A chord goes after its last bar: a megabyte each, ten of them.
  bool again = false;
  for (int later = bar + 1; later < kBars; ++later) again = again || (chordOf(later) == c && (later >= 16) == bright);
  if (!again) pads_.erase(it);
}

// The arpeggio over the chorus.
void MusicMaking::arpBar(int bar) {
  const auto& tones = chordOf(bar)->pad;
  for (int k = 0; k < 16; ++k) {
    int note = tones[kArpPattern[k]] + 12;
    auto it = plucks_.find(note);
    if (it == plucks_.end()) it = plucks_.emplace(note, pluck(note)).first;
    float accent = k % 4 == 0 ? 1.0f : 0.75f;
    float pan = k % 2 ? 0.35f : -0.35f;
    int start = at(bar, 0.25f * static_cast<float>(k));
    dry_.mixWrapped(it->second, start, kArp * accent, pan);
    echoed_.add(it->second, start, kArp * accent * kArpEcho);
    mixWrapped(roomSend_, it->second, start, kArp * accent * kArpRoom);
  }
}

// The melody over the bridge.
void MusicMaking::melodyNote(const Note& m) {
  const Buffer& s = leads_.emplace_back(leadNote(m.note, m.length * kBeat));
  int start = at(m.bar, m.beat);
  dry_.mixWrapped(s, start, kLead, 0.1f);
  echoed_.add(s, start, kLead * kLeadEcho);
  mixWrapped(roomSend_, s, start, kLead * kLeadRoom);
}

void MusicMaking::plan() {
  // The loop's buffers are taken at once and cleared a stretch a step: the
  // first touch of tens of megabytes of fresh pages takes milliseconds.
  const size_t n = static_cast<size_t>(n_);
  add([this, n] {
    for (Buffer* b : {&dry_.left, &dry_.right, &roomSend_}) b->reserve(n);
  });
  overLoop(0, n_, [this](int a, int m) {
    for (Buffer* b : {&dry_.left, &dry_.right, &roomSend_}) b->resize(static_cast<size_t>(a + m), 0.0f);
  });

  // Drums.
  add([this] { kick_ = kick(); });
  add([this] { snare_ = snare(); });
  add([this] { hat_ = hat(0.028f, 11); });
  add([this] { openHat_ = hat(0.16f, 13); });
  add([this] { crash_ = crash(); });
  add([this] { riser_ = riser(2.0f); });
  for (int bar = 0; bar < kBars; ++bar) add([this, bar] { drumBar(bar); });
  add([this] {
    // The fill at the end of the chorus: four snare sixteenths, growing.
    for (int k = 0; k < 4; ++k)
      both(snare_, at(15, 3.0f + 0.25f * static_cast<float>(k)), kSnare * (0.5f + 0.15f * k), kSnareRoom * kSnare,
           0.05f);
    // The sweep back into the top of the loop.
    both(riser_, at(23, 0), kRiser, kRiser * 0.5f, 0.0f);
  });
  add([this] {
    for (Buffer* b : {&kick_, &snare_, &hat_, &openHat_, &crash_, &riser_}) Buffer().swap(*b);
  });

  for (int bar = 0; bar < kBars; ++bar) add([this, bar] { bassBar(bar); });
  add([this] { decltype(bassNotes_)().swap(bassNotes_); });
  for (int bar = 0; bar < kBars; ++bar) add([this, bar] { padBar(bar); });
  for (int bar = 8; bar < 16; ++bar) add([this, bar] { arpBar(bar); });
  add([this] { leads_.reserve(std::size(kMelody)); });  // the echo holds on to them
  for (const Note& m : kMelody) add([this, &m] { melodyNote(m); });

  // Echo and the room, both run round the loop so that their tails at the
  // end carry into the start: first over the loop's last seconds (state
  // only), then over the whole loop into the mix.
  const int echoWarm = std::min(n_, samplesFor(4.0f));
  add([this] { echoBlock_.resize(kBlock); });
  overLoop(n_ - echoWarm, echoWarm, [this](int a, int m) { echoOver(a, m, false); });
  overLoop(0, n_, [this](int a, int m) { echoOver(a, m, true); });
  add([this] {
    Buffer().swap(echoBlock_);
    echoed_.clear();
    decltype(plucks_)().swap(plucks_);
    decltype(leads_)().swap(leads_);
  });
  const int roomWarm = std::min(n_, samplesFor(3.0f));  // the room's tail is 100 dB down by then
  overLoop(n_ - roomWarm, roomWarm, [this](int a, int m) { room_.run(roomSend_.data() + a, m, nullptr, nullptr); });
  // Gentle saturation keeps the drums' peaks from setting the level: the
  // mix brought to full scale, eased through the soft clipper, then to
  // 0.85 of full scale, straight into 16-bit. Each peak is found in the
  // pass that makes the samples, while they are at hand.
  overLoop(0, n_, [this](int a, int m) {
    room_.run(roomSend_.data() + a, m, dry_.left.data() + a, dry_.right.data() + a);
    for (int i = a; i < a + m; ++i) peak_ = std::max({peak_, std::fabs(dry_.left[i]), std::fabs(dry_.right[i])});
  });
  add([this] { Buffer().swap(roomSend_); });
  overLoop(0, n_, [this](int a, int m) {
    const bool scale = peak_ > 0.0f;
    const float g = scale ? 1.0f / peak_ : 1.0f;
    for (int i = a; i < a + m; ++i) {
      float l = softClip(1.3f * (scale ? dry_.left[i] * g : dry_.left[i]));
      float r = softClip(1.3f * (scale ? dry_.right[i] * g : dry_.right[i]));
      dry_.left[i] = l;
      dry_.right[i] = r;
      clippedPeak_ = std::max({clippedPeak_, std::fabs(l), std::fabs(r)});
    }
  });
  add([this, n] { out_.reserve(2 * n); });
  overLoop(0, n_, [this](int a, int m) {
    const bool scale = clippedPeak_ > 0.0f;
    const float g = scale ? 0.85f / clippedPeak_ : 1.0f;
    for (int i = a; i < a + m; ++i) {
      out_.push_back(toPcm(scale ? dry_.left[i] * g : dry_.left[i]));
      out_.push_back(toPcm(scale ? dry_.right[i] * g : dry_.right[i]));
    }
  });
  add([this] { dry_ = Stereo(0); });
}

}  // namespace

int menuMusicFrames() { return samplesFor(kLoop); }

std::unique_ptr<eng::AudioClip::Steps> menuMusicSteps(int chunkFrames) {
  return std::make_unique<MusicMaking>(menuMusicFrames(), chunkFrames);
}

std::vector<int16_t> menuMusicSamples() {
  auto making = menuMusicSteps();
  while (!making->step()) {
  }
  return making->take();
}

eng::AudioClipPtr menuMusic() { return std::make_shared<eng::AudioClip>("menuMusic", menuMusicSamples(), 2); }

}  // namespace sounds::make
