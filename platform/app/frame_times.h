#pragma once
// The wall time of every frame of a windowed run (--frame-times FILE): the
// journey benchmark reads it to find the hitches a player would feel. Each
// frame is the time from the end of the one before to the end of its present,
// so whatever ran between them (a scene's build, a script's command) counts.
// The lines are written when the run ends, so the file costs the frames
// nothing but a look at the process's memory: "frame<TAB>scene<TAB>
// milliseconds<TAB>game thread's processor ms<TAB>resident kB<TAB>peak
// resident kB so far" (on a busy machine the processor time moves far less
// than the wall time; the peak is the kernel's high water mark, so a frame
// that held more only for a moment within itself still shows).
#include <chrono>
#include <string>
#include <vector>

namespace eng {

class Engine;

class FrameTimes {
 public:
  explicit FrameTimes(std::string path) : path_(std::move(path)) {}
  ~FrameTimes() { write(); }
  FrameTimes(const FrameTimes&) = delete;
  FrameTimes& operator=(const FrameTimes&) = delete;

  bool on() const { return !path_.empty(); }
  // The clock starts here (the first frame of the game, after the loading frame).
  void start();
  // After a frame is presented.
  void frameDone(const Engine& engine);
  // Writes the file once (also done by the destructor); false when it cannot.
  bool write();

 private:
  using Clock = std::chrono::steady_clock;
  struct Frame {
    long long frame;
    int scene;
    float ms;
    float cpuMs;
    long residentKb;
    long peakKb;
  };
  std::string path_;
  std::vector<Frame> frames_;
  std::vector<std::string> sceneNames_;  // by build index, as met
  Clock::time_point last_ = Clock::now();
  double lastCpuMs_ = 0.0;
  long peakKb_ = 0;
  bool written_ = false;
};

}  // namespace eng
