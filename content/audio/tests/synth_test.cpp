// The synthesis toolkit's pieces that the sounds lean on for exactness.
#include <gtest/gtest.h>

#include <cstring>

#include "content/audio/synth.h"

namespace sounds::synth {
namespace {

Buffer ramp(int length, float from) {
  Buffer b(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) b[i] = from + 0.37f * static_cast<float>(i % 97) - 0.011f * static_cast<float>(i);
  return b;
}

// Notes kept and summed a stretch at a time give the loop that mixing
// each in turn into the whole of it gives, to the bit: notes inside the
// loop, across its end, longer than it, started before it or past it, and
// overlapping (so the order of the sums counts), however it is cut.
TEST(LoopNotesTest, AnyStretchIsTheWholeMixToTheBit) {
  constexpr int kFrames = 1000;
  struct Placed {
    int length, start;
    float gain;
  };
  const Placed placed[] = {{300, 100, 0.5f},  {250, 900, 1.3f},   {2500, 640, 0.7f}, {120, -50, 0.25f},
                           {400, 2330, 0.9f}, {1000, 0, 0.125f}, {80, 150, 3.0f},   {1, 999, 1.0f}};
  std::vector<Buffer> sounds;
  for (size_t k = 0; k < std::size(placed); ++k)
    sounds.push_back(ramp(placed[k].length, 0.1f * static_cast<float>(k) - 0.3f));
  Buffer whole(kFrames, 0.0f);
  LoopNotes notes(kFrames);
  for (size_t k = 0; k < std::size(placed); ++k) {
    mixWrapped(whole, sounds[k], placed[k].start, placed[k].gain);
    notes.add(sounds[k], placed[k].start, placed[k].gain);
  }
  for (int cut : {kFrames, 1, 7, 333, 999}) {
    Buffer made(kFrames, -1.0f);
    for (int first = 0; first < kFrames; first += cut) notes.render(first, std::min(cut, kFrames - first), &made[first]);
    EXPECT_EQ(std::memcmp(made.data(), whole.data(), sizeof(float) * kFrames), 0) << "cut every " << cut;
  }
  notes.clear();
  Buffer silent(kFrames, 1.0f);
  notes.render(0, kFrames, silent.data());
  EXPECT_EQ(silent, Buffer(kFrames, 0.0f)) << "nothing once cleared";
}

}  // namespace
}  // namespace sounds::synth
