#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/log.h"

namespace eng {

namespace {
std::atomic<uint64_t> gNextClipId{1};
}

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate),
      id_(gNextClipId++) {
  bool shapeOk = (channels_ == 1 || channels_ == 2) && sampleRate_ > 0 && samples_.size() % channels_ == 0;
  if (!shapeOk) {
    Log::error("audio clip '" + name_ + "': " + std::to_string(samples_.size()) + " samples, " +
               std::to_string(channels) + " channels at " + std::to_string(sampleRate) +
               " Hz cannot be played; it stays silent");
    samples_.clear();
    channels_ = 1;
    sampleRate_ = kSampleRate;
  }
}

std::shared_ptr<AudioClip> AudioClip::fromFloat(std::string name, std::span<const float> samples, int channels,
                                                int sampleRate) {
  std::vector<int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
    float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) * 32767.0f : 0.0f;
    return static_cast<int16_t>(c + (c >= 0.0f ? 0.5f : -0.5f));  // rounded
  });
  return std::make_shared<AudioClip>(std::move(name), std::move(pcm), channels, sampleRate);
}

}  // namespace eng
