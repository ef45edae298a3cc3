/*
 * Checks that money added to a balance stops at the ends of the int range instead of wrapping,
 * first on the bare sum and then through stored preferences.
 */
#include "scripts/state/cash.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(Cash, AddingHoldsInsideTheIntRange) {
  struct Case { int a, b, sum; };
  const Case cases[] = {
      {0, 8000, 8000},
      {INT_MAX, 8000, INT_MAX},
      {INT_MAX - 100, 100, INT_MAX},
      {INT_MAX - 100, 101, INT_MAX},
      {-5, 4000, 3995},
      {INT_MIN, -1, INT_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(cash::saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST(Cash, AStoredBalanceAtTheLimitStaysThere) {
  eng::Prefs prefs;
  prefs.setInt("cash", INT_MAX);
  cash::addCash(prefs, 16000);
  EXPECT_EQ(prefs.getInt("cash"), INT_MAX);
  // The named key picks the balance that grows, so the full one under "cash" adds nothing here.
  cash::addCash(prefs, 100, "Currency");
  EXPECT_EQ(prefs.getInt("Currency"), 100);
}

}  // namespace
