#pragma once
// What each gear change cost the race, in seconds at the end point against a
// perfect change. The yardstick is the car's own model: the same car run
// from a standing start on the dyno's road, changing up at the perfect
// moment (perfectRun). Along each leg of the race (out to the drift, and
// back from it to the end point) the car's lag behind that run at the same
// distance is read at every change; what the lag grew (or shrank) from one
// change to the next is that change's, so the figures add up to what the leg
// lost. While the car sits in a gear lower than its best (on the limiter,
// waiting to change up late) the lag it gathers is the coming change's. The
// drift itself is the player's, not a change's, but the speed it is begun at
// is the changes': a slower car slides a shorter way out, and so has a
// shorter way back. That part (the slide taken as growing with the square of
// the speed, its road over the speed at the end point) goes to the changes
// out to the drift, in proportion to what each lost there.
#include <utility>
#include <vector>

namespace eng {
struct CarSpec;
}

class ShiftCost {
 public:
  // The perfect run's time and speed at each whole metre from a standing start.
  struct Run {
    std::vector<float> time, speed;
  };
  static Run perfectRun(const eng::CarSpec& spec, float metres);
  void setPerfectRun(Run run) { perfect_ = std::move(run); }
  float perfectSpeed(float metres) const;  // m/s

  // One frame of the race: seconds and metres since the leg began, whether
  // the car sits in a gear lower than its best and is not changing.
  void sample(float time, float metres, bool gearTooLow);
  void changeBegun();  // before the frame's sample
  void legEnded();     // after the leg's last sample (the drift, the end point)
  // The drift: the metres out it began at, its speed there (m/s), and how
  // far the car slid on from there before it came back.
  void drift(float metres, float speed, float slide);

  // The figures, one a change, seconds: positive lost, negative gained.
  // endSpeed: m/s at the end point.
  std::vector<float> figures(float endSpeed) const;

 private:
  float lag(float time, float metres) const;
  struct Mark {
    enum Kind { LegStart, Change, Overdue, LegEnd } kind;
    float lag;
  };
  Run perfect_;
  std::vector<Mark> marks_;
  float driftAt_ = -1.0f, driftSpeed_ = 0.0f, slide_ = 0.0f;
  float lastLag_ = 0.0f;
  bool wasTooLow_ = false, changePending_ = false, inLeg_ = false;
};
