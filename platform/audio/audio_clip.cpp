#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "platform/core/later.h"
#include "platform/core/log.h"

namespace eng {

namespace {
std::atomic<uint64_t> gNextClipId{1};
}

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate),
      id_(gNextClipId++) {
  // The channel test comes first, so zero channels never reach the modulo. Three samples in stereo
  // leave a remainder of 1 and are refused.
  bool shapeOk = (channels_ == 1 || channels_ == 2) && sampleRate_ > 0 && samples_.size() % channels_ == 0;
  if (!shapeOk) {
    Log::error("audio clip '" + name_ + "': " + std::to_string(samples_.size()) + " samples, " +
               std::to_string(channels) + " channels at " + std::to_string(sampleRate) +
               " Hz cannot be played; it stays silent");
    samples_.clear();
    channels_ = 1;
    sampleRate_ = kSampleRate;
  }
  frames_ = static_cast<int>(samples_.size()) / channels_;
}

struct AudioClip::Later {
  std::string name;
  size_t want = 0;
  std::function<std::vector<int16_t>()> make;
  // A clip made in steps: what begins the work, and the work under way.
  std::function<std::unique_ptr<Steps>()> start;
  bool stepped = false;
  Where where = Where::Worker;
  std::unique_ptr<Steps> steps;
  std::mutex working;  // the frames' thread and a reader that cannot wait may both make it
  std::promise<Made> promise;
  std::shared_future<Made> made = promise.get_future().share();
  std::atomic<bool> madeFlag{false};  // set once the promise is
  std::once_flag begun;
  bool threaded = false;              // written once, before begunFlag
  std::atomic<bool> begunFlag{false};

  void settle(std::vector<int16_t> samples) {
    Made m{std::move(samples), {}};
    if (m.samples.size() != want) {
      m.error = "audio clip '" + name + "': made " + std::to_string(m.samples.size()) + " samples instead of " +
                std::to_string(want) + "; it stays silent";
      m.samples.assign(want, 0);
    }
    promise.set_value(std::move(m));
    madeFlag.store(true);
  }
  // The next step of a clip made in steps; true once it is made. Holds `working`.
  bool stepLocked() {
    if (madeFlag.load()) return true;
    if (!steps && start) steps = start();
    start = nullptr;  // what it captured goes with it
    if (steps && !steps->step()) return false;
    std::vector<int16_t> samples = steps ? steps->take() : std::vector<int16_t>{};
    steps.reset();
    settle(std::move(samples));
    return true;
  }
  // The whole of it (or what is left), here and now.
  void makeAll() {
    std::lock_guard lock(working);
    if (madeFlag.load()) return;
    if (stepped) {
      while (!stepLocked()) {
      }
      return;
    }
    std::vector<int16_t> samples = make();
    make = nullptr;  // what it captured goes with it
    settle(std::move(samples));
  }
  // On a worker that nobody waits for: the process may end while it works.
  // Where there are no threads (the browser), a clip made in steps is made
  // a few milliseconds a frame, and any other on the spot when its samples
  // are first read.
  void begin(const std::shared_ptr<Later>& self);
};

// In the order they began.
struct AudioClip::FrameMaking {
  std::mutex mutex;
  std::vector<std::weak_ptr<Later>> clips;
};

AudioClip::FrameMaking& AudioClip::frameMaking() {
  static FrameMaking* making = new FrameMaking;  // never freed: no order to keep with other statics at exit
  return *making;
}

void AudioClip::Later::begin(const std::shared_ptr<Later>& self) {
  std::call_once(begun, [&] {
    threaded = kLaterLaunch == std::launch::async && (!stepped || where == Where::Worker);
    // No thread to be had (a low memory limit): made as in the browser.
    if (threaded) try {
        std::thread([self] { self->makeAll(); }).detach();
      } catch (const std::system_error&) {
        threaded = false;
      }
    if (!threaded && stepped) {
      FrameMaking& f = frameMaking();
      std::lock_guard lock(f.mutex);
      f.clips.push_back(self);
    }
    begunFlag.store(true);
  });
}

void AudioClip::makeSome(std::chrono::microseconds budget) {
  using Clock = std::chrono::steady_clock;
  FrameMaking& f = frameMaking();
  std::vector<std::shared_ptr<Later>> work;
  {
    std::lock_guard lock(f.mutex);
    std::erase_if(f.clips, [](const std::weak_ptr<Later>& w) {
      auto l = w.lock();
      return !l || l->madeFlag.load();  // made, or its clip is gone
    });
    for (const auto& w : f.clips)
      if (auto l = w.lock()) work.push_back(std::move(l));
  }
  const Clock::time_point end = Clock::now() + budget;
  for (const auto& l : work) {
    std::lock_guard lock(l->working);
    bool done = l->stepLocked();
    while (!done && Clock::now() < end) done = l->stepLocked();
    if (!done) return;
  }
}

AudioClip::AudioClip(std::string name, int frames, int channels, std::shared_ptr<Later> later)
    : name_(std::move(name)), later_(std::move(later)), frames_(frames), channels_(channels), id_(gNextClipId++) {}

std::shared_ptr<AudioClip> AudioClip::madeLater(std::string name, int frames, int channels,
                                                std::shared_ptr<Later> state, Making when) {
  state->name = name;
  state->want = static_cast<size_t>(frames) * static_cast<size_t>(channels);
  if (when == Making::AtOnce) state->begin(state);
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), frames, channels, std::move(state)));
}

bool AudioClip::playableLater(const std::string& name, int frames, int channels) {
  if ((channels == 1 || channels == 2) && frames >= 0) return true;
  Log::error("audio clip '" + name + "': " + std::to_string(frames) + " frames of " + std::to_string(channels) +
             " channels cannot be played; it stays silent");
  return false;
}

std::shared_ptr<AudioClip> AudioClip::later(std::string name, int frames, int channels,
                                            std::function<std::vector<int16_t>()> make, Making when) {
  if (!make || !playableLater(name, frames, channels))
    return std::make_shared<AudioClip>(std::move(name), std::vector<int16_t>{});
  auto state = std::make_shared<Later>();
  state->make = std::move(make);
  return madeLater(std::move(name), frames, channels, std::move(state), when);
}

std::shared_ptr<AudioClip> AudioClip::laterInSteps(std::string name, int frames, int channels,
                                                   std::function<std::unique_ptr<Steps>()> start, Making when,
                                                   Where where) {
  if (!start || !playableLater(name, frames, channels))
    return std::make_shared<AudioClip>(std::move(name), std::vector<int16_t>{});
  auto state = std::make_shared<Later>();
  state->start = std::move(start);
  state->stepped = true;
  state->where = where;
  return madeLater(std::move(name), frames, channels, std::move(state), when);
}

void AudioClip::prepare() const {
  if (later_) later_->begin(later_);
}

const std::vector<int16_t>& AudioClip::samples() const {
  if (!later_) return samples_;
  later_->begin(later_);
  if (!later_->threaded) later_->makeAll();  // no worker: made here (what is left of it)
  const Made& m = later_->made.get();
  std::call_once(reported_, [&] {
    if (!m.error.empty()) Log::error(m.error);
  });
  return m.samples;
}

bool AudioClip::ready() const {
  if (!later_) return true;
  // One that has not begun is not ready until a device that is heard
  // begins it. Without a worker a begun clip is ready whenever asked (it is
  // made on the spot), unless it is made in steps a frame at a time.
  if (!later_->begunFlag.load()) return false;
  if (later_->threaded) return later_->made.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
  return !later_->stepped || later_->madeFlag.load();
}

std::shared_ptr<AudioClip> AudioClip::fromFloat(std::string name, std::span<const float> samples, int channels,
                                                int sampleRate) {
  std::vector<int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
    float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) * 32767.0f : 0.0f;
    // The cast drops the fraction, so a half is added away from zero first: 0.5 scales to 16383.5
    // and gives 16384, -0.5 gives -16384.
    return static_cast<int16_t>(c + (c >= 0.0f ? 0.5f : -0.5f));  // rounded
  });
  return std::make_shared<AudioClip>(std::move(name), std::move(pcm), channels, sampleRate);
}

}  // namespace eng
