// Every car's engine loop, as the roster voices it, starts and joins end to
// start without a tick: it begins near silence, and the step across the seam
// is no bigger than the sound's ordinary step where it crosses zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/audio/sounds.h"
#include "scripts/state/roster.h"

namespace {

std::vector<float> samples(const eng::AudioClip& c) {
  std::vector<float> out(static_cast<size_t>(c.frames()));
  for (int i = 0; i < c.frames(); ++i) out[i] = c.samples()[static_cast<size_t>(i) * c.channels()] / 32768.0f;
  return out;
}

TEST(EngineLoopSeam, EveryCarsLoopStartsQuietAndJoinsWithoutAStep) {
  for (const auto& car : roster::kCars) {
    SCOPED_TRACE(std::string(car.key));
    const eng::AudioClipPtr clip = sounds::make::engineLoop(car.key, car.voice);
    ASSERT_TRUE(clip);
    const std::vector<float> s = samples(*clip);
    ASSERT_GT(s.size(), 1000u);
    std::vector<float> crossings;  // the step at each crossing of zero inside the loop
    for (size_t i = 1; i < s.size(); ++i)
      if (s[i - 1] * s[i] <= 0.0f) crossings.push_back(std::fabs(s[i] - s[i - 1]));
    ASSERT_GT(crossings.size(), 100u);
    std::nth_element(crossings.begin(), crossings.begin() + crossings.size() / 2, crossings.end());
    const float ordinary = crossings[crossings.size() / 2];
    const float seam = std::fabs(s.front() - s.back());
    EXPECT_LE(seam, ordinary) << "the seam steps " << seam << " of full scale";
    EXPECT_LT(std::fabs(s.front()), 0.02f) << "a source starting the loop starts near silence";
  }
}

}  // namespace
