#pragma once
// The figure a cash label shows while the stored cash changes under it: the
// first reading is shown as it is, and so is every change, unless the caller
// says it is a payment to be seen arriving (the daily reward's coins): that
// one counts through from the figure on show to the new one over kCountTime,
// quickly at first and settling on the last digits. A change while counting
// counts on from the figure on show if it is counted too, else shows at once.
// Every other payment (a race's reward, a rewarded video, a purchase) is on
// the label the next frame, as those screens promise.
#include <string>

class CashCount {
 public:
  static constexpr float kCountTime = 0.8f;  // s a change takes to count through

  // The figure to show after dt more seconds (the real clock: the menu's
  // labels count on whatever the time scale), the stored cash being target.
  int step(int target, float dt, bool countChange = false);
  int shown() const { return static_cast<int>(shown_); }
  bool counting() const { return started_ && shown_ != to_; }

  static std::string text(int cash) { return "$ " + std::to_string(cash); }

 private:
  bool started_ = false;
  long long from_ = 0, to_ = 0, shown_ = 0;  // wide: a count near the int limit does not wrap
  float elapsed_ = 0.0f;
};
