/*
 * Eases a displayed figure toward a target, keeping the figure itself as state between calls.
 */
#include "scripts/ui/cash_count.h"

#include <algorithm>
#include <cmath>

int CashCount::step(int target, float dt, bool countChange) {
  if (!started_ || (target != to_ && !countChange)) {
    started_ = true;
    from_ = to_ = shown_ = target;
    return shown();
  }
  if (target != to_) {
    from_ = shown_;
    to_ = target;
    elapsed_ = 0.0f;
  }
  if (shown_ == to_) return shown();
  elapsed_ += std::max(dt, 0.0f);
  const float t = std::min(elapsed_ / kCountTime, 1.0f);
  const float eased = 1.0f - (1.0f - t) * (1.0f - t);  // fast at first, settling at the end
  // From 0 to 100, half the time gives eased 0.75 and shows 75; the end takes to_ outright.
  shown_ = t >= 1.0f ? to_ : from_ + std::llround(static_cast<double>(to_ - from_) * eased);
  return shown();
}
