#pragma once
// A sound in memory: 16-bit PCM, mono (positional) or stereo (music), at
// 44100 Hz unless made otherwise. Clips are shared: the synthesised ones are
// made once per process and every source that plays one holds it.
//
// The samples live here, not in OpenAL: an OpenAL buffer belongs to one
// device, and each engine (every test makes one) opens its own device, so the
// Audio subsystem uploads a clip to its device the first time a source plays it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/core/later.h"

namespace eng {

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  // Interleaved samples when stereo. A channel count other than 1 or 2, a
  // rate <= 0, or samples that do not divide into frames are reported in the
  // log and give a silent mono clip instead.
  AudioClip(std::string name, std::vector<int16_t> samples, int channels = 1, int sampleRate = kSampleRate);
  // Floats in -1..1 (clipped outside) converted to 16-bit.
  static std::shared_ptr<AudioClip> fromFloat(std::string name, std::span<const float> samples, int channels = 1,
                                              int sampleRate = kSampleRate);

  // When a clip made later begins to be made: at once, or only once a device
  // that is heard binds it (speakers, or a mix someone renders), so that a
  // run that plays no sound never makes it (the menu's long music).
  enum class Making { AtOnce, WhenHeard };

  // A clip whose samples a worker thread makes (long music would hold up the
  // frame that first plays it): its shape is known at once, its samples when
  // make() is done. Samples of another length than frames x channels are
  // reported in the log and replaced by silence of the promised length. The
  // worker is not waited for when the process ends.
  static std::shared_ptr<AudioClip> later(std::string name, int frames, int channels,
                                          std::function<std::vector<int16_t>()> make,
                                          Making when = Making::AtOnce);

  // Work that can be done a little at a time, for a clip too long to make in
  // one go on a thread that also draws the frames.
  class Steps {
   public:
    virtual ~Steps() = default;
    // Does the next small piece of the work; true once the samples are made.
    virtual bool step() = 0;
    // The samples, once step() has said they are made.
    virtual std::vector<int16_t> take() = 0;
  };
  // Where a clip made in steps is made: on a worker of its own, all its
  // steps in a row, or on the thread that runs the frames, a few
  // milliseconds of steps a frame (makeSome), where there are no threads
  // (the browser) or none could be started.
  enum class Where { Worker, Frames };
  static constexpr Where kStepsWhere = kLaterLaunch == std::launch::async ? Where::Worker : Where::Frames;
  // As later(), the work begun by `start` (called when the making begins,
  // so a clip never made takes no memory for it).
  static std::shared_ptr<AudioClip> laterInSteps(std::string name, int frames, int channels,
                                                 std::function<std::unique_ptr<Steps>()> start,
                                                 Making when = Making::AtOnce, Where where = kStepsWhere);
  // Runs the steps of the clips being made on the frames' thread for about
  // `budget` (at least one step, if any is waiting); once a frame.
  static void makeSome(std::chrono::microseconds budget);
  // About what a frame gives them.
  static constexpr std::chrono::microseconds kFrameBudget{4000};

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  int frames() const { return frames_; }
  float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); }  // seconds
  // False while a clip made later is still being made (or not yet begun).
  bool ready() const;
  // Begins making a clip made later, if it has not begun.
  void prepare() const;
  // Waits for a clip made later (beginning it first).
  const std::vector<int16_t>& samples() const;
  // Unique for the life of the process (a freed clip's address can be reused).
  uint64_t id() const { return id_; }

 private:
  struct Made {
    std::vector<int16_t> samples;
    std::string error;  // logged by the thread that first reads the samples
  };
  // What a clip made later shares with its worker, which may outlive it.
  struct Later;
  // The clips being made on the frames' thread.
  struct FrameMaking;
  static FrameMaking& frameMaking();
  AudioClip(std::string name, int frames, int channels, std::shared_ptr<Later> later);
  // The shape a clip made later is to have, checked (and logged) before any work.
  static bool playableLater(const std::string& name, int frames, int channels);
  static std::shared_ptr<AudioClip> madeLater(std::string name, int frames, int channels,
                                              std::shared_ptr<Later> state, Making when);

  std::string name_;
  std::vector<int16_t> samples_;
  std::shared_ptr<Later> later_;  // set for a clip made later
  mutable std::once_flag reported_;
  int frames_ = 0;
  int channels_ = 1;
  int sampleRate_ = kSampleRate;
  uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace eng
