/*
 * Pins the process-wide clock to known instants and checks reading, advancing and ISO parsing
 * against them. Times are in microseconds, while advance and setLocalOffset take seconds. Text
 * without a zone is read with the local offset.
 */
#include "platform/core/clock.h"

#include <gtest/gtest.h>

namespace {

struct ClockTest : ::testing::Test {
  // The clock belongs to no object, so a pinned time or offset would otherwise carry over into the
  // next test.
  ~ClockTest() override { eng::clock::reset(); }
};

TEST_F(ClockTest, APinnedClockStandsStillUntilAdvanced) {
  eng::clock::set(1'000'000'000'000'000);
  EXPECT_EQ(eng::clock::utcMicros(), 1'000'000'000'000'000);
  EXPECT_EQ(eng::clock::utcMicros(), 1'000'000'000'000'000);
  // A day and half a second adds 86,400,500,000 microseconds, so the fraction must survive the
  // conversion.
  eng::clock::advance(86400.5);
  EXPECT_EQ(eng::clock::utcMicros(), 1'000'086'400'500'000);
  eng::clock::reset();
  EXPECT_FALSE(eng::clock::pinned());
}

TEST_F(ClockTest, IsoTimesReadInTheirZone) {
  struct Case { const char* text; bool ok; int64_t utcSeconds; };
  // An offset is subtracted to reach UTC: +02:00 takes off 7200 s, -05:30 adds 19800 s.
  const Case cases[] = {
      {"1970-01-01T00:00:00Z", true, 0},
      {"2026-12-23T10:00:00Z", true, 1798020000},
      {"2026-12-23T10:00:00+02:00", true, 1798020000 - 7200},
      {"2026-12-23T10:00:00-05:30", true, 1798020000 + 19800},
      {"2026-13-01T00:00:00Z", false, 0},
      {"yesterday", false, 0},
      {"2026-12-23T10:00Z", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    int64_t out = -1;
    EXPECT_EQ(eng::clock::parseIso(c.text, out), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(out, c.utcSeconds * 1000000) << c.text;
    }
  }
}

TEST_F(ClockTest, LocalTimeUsesThePinnedOffset) {
  eng::clock::set(0);
  eng::clock::setLocalOffset(3600);
  EXPECT_EQ(eng::clock::localMicros(), 3600LL * 1000000);
  int64_t out = 0;
  ASSERT_TRUE(eng::clock::parseIso("1970-01-01T01:00:00", out));
  EXPECT_EQ(out, 0);  // 01:00 local at +01:00 is midnight UTC
  ASSERT_TRUE(eng::clock::parseIso("1970-01-02", out));
  // A bare date means local midnight: 86400 - 3600 = 82800 s in UTC.
  EXPECT_EQ(out, (86400LL - 3600) * 1000000);
}

}  // namespace
