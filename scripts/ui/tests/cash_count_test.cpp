#include "scripts/ui/cash_count.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(CashCount, TheFirstReadingShowsAtOnceAndAChangeCountsThrough) {
  CashCount c;
  EXPECT_EQ(c.step(5000, 0.016f), 5000) << "opening a screen does not count up from nothing";
  EXPECT_FALSE(c.counting());
  // A payment of 100: on its way within the count time, rising every step,
  // there exactly at its end.
  int last = c.step(5100, 0.0f, true);
  EXPECT_EQ(last, 5000);
  EXPECT_TRUE(c.counting());
  for (int i = 1; i <= 9; ++i) {
    const int now = c.step(5100, CashCount::kCountTime / 10.0f);  // counting on, asked once
    EXPECT_GE(now, last) << "step " << i;
    EXPECT_LT(now, 5100) << "step " << i;
    last = now;
  }
  EXPECT_GT(last, 5090) << "most of the way, settling on the last digits";
  EXPECT_EQ(c.step(5100, CashCount::kCountTime / 10.0f + 0.001f), 5100);  // the last tenth, and a little
  EXPECT_FALSE(c.counting());
  EXPECT_EQ(c.step(5100, 10.0f), 5100);
}

TEST(CashCount, CountsAnyChangeItIsAskedTo) {
  struct Case { int from, to; };
  const Case cases[] = {
      {0, 100},             // the daily reward
      {30000, 5000},        // a purchase counts down
      {INT_MAX - 50, INT_MAX},
      {INT_MIN, INT_MAX},   // the widest change does not wrap
  };
  for (const Case& k : cases) {
    CashCount c;
    c.step(k.from, 0.0f);
    const int half = c.step(k.to, CashCount::kCountTime / 2.0f, true);
    if (k.to > k.from) {
      EXPECT_GT(half, k.from) << k.from << " to " << k.to;
      EXPECT_LT(half, k.to) << k.from << " to " << k.to;
    } else {
      EXPECT_LT(half, k.from) << k.from << " to " << k.to;
      EXPECT_GT(half, k.to) << k.from << " to " << k.to;
    }
    EXPECT_EQ(c.step(k.to, CashCount::kCountTime), k.to) << k.from << " to " << k.to;
  }
}

TEST(CashCount, AChangeWhileCountingCountsOnFromTheFigureOnShow) {
  CashCount c;
  c.step(0, 0.0f);
  const int mid = c.step(1000, CashCount::kCountTime / 2.0f, true);
  ASSERT_GT(mid, 0);
  const int next = c.step(2000, 0.0f, true);
  EXPECT_EQ(next, mid) << "no jump back to the old figure or ahead to the new";
  EXPECT_LT(c.step(2000, CashCount::kCountTime / 2.0f), 2000) << "a whole count time for the new change";
  EXPECT_EQ(c.step(2000, CashCount::kCountTime / 2.0f), 2000);
  EXPECT_EQ(c.step(2000, -1.0f), 2000) << "a step back in time changes nothing";
}

// A race's reward, a rewarded video or a purchase is on the label at once:
// only the daily reward's payment is counted.
TEST(CashCount, AChangeNotCountedShowsAtOnceEvenWhileCounting) {
  CashCount c;
  c.step(0, 0.0f);
  EXPECT_EQ(c.step(4000, 0.016f), 4000);
  EXPECT_FALSE(c.counting());
  const int mid = c.step(4100, CashCount::kCountTime / 2.0f, true);
  ASSERT_LT(mid, 4100);
  EXPECT_EQ(c.step(-21000, 0.016f), -21000) << "a purchase during the count shows what is left";
  EXPECT_FALSE(c.counting());
}

}  // namespace
