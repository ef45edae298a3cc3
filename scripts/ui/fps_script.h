#pragma once
// The frame-rate label: once a second of game time it counts the frames
// drawn since the last count and divides by the real time that passed, and
// every GUI pass it draws "FPS: N" in the top right corner. At time scale 0
// the wait never ends, so the label keeps its last text.
#include <string>

#include "platform/core/behaviour.h"

class fpsScript : public eng::Behaviour {
  ENG_BEHAVIOUR(fpsScript)

 private:
  float frequency = 1.0f;  // seconds of game time between two counts
  std::string fps;         // the text drawn; empty until the first count

 public:
  void describe(eng::Describer& d) override;
  void start() override;
  void gui() override;

  const std::string& text() const { return fps; }
  // "FPS: {0}" for frames counted over seconds of real time, to the nearest
  // integer (a half to the even neighbour).
  static std::string label(long frames, float seconds);

 private:
  eng::Routine FPS();
};
