/*
 * Gives the time from a pinned moment if there is one, otherwise from the system clock, and turns
 * ISO text into the same microsecond scale. The two pins are state shared by all callers, so a
 * test that sets them needs reset() to get real time back.
 */
#include "platform/core/clock.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>

namespace eng::clock {
namespace {

std::optional<int64_t> pinnedUtc;
std::optional<int64_t> pinnedOffset;

int64_t systemUtcMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t systemOffsetAt(int64_t utc) {
  std::time_t t = static_cast<std::time_t>(utc / 1000000);
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_gmtoff;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February count as the end of the year before, which puts the leap day last in the
  // shifted year.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March: that date itself gives (153 * 0 + 2) / 5 + 1 - 1 = 0.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 has era 4 and doe 135080: 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

}  // namespace

int64_t utcMicros() { return pinnedUtc ? *pinnedUtc : systemUtcMicros(); }

int64_t localOffsetSeconds() {
  if (pinnedUtc && pinnedOffset) return *pinnedOffset;
  return systemOffsetAt(utcMicros());
}

void set(int64_t utc) { pinnedUtc = utc; }
void setLocalOffset(int64_t seconds) {
  // An offset is used only with a pinned moment, so setting one also stops a running clock at now.
  if (!pinnedUtc) pinnedUtc = systemUtcMicros();
  pinnedOffset = seconds;
}

void advance(double seconds) {
  pinnedUtc = utcMicros() + static_cast<int64_t>(seconds * 1e6);
}

void reset() {
  pinnedUtc.reset();
  pinnedOffset.reset();
}

bool pinned() { return pinnedUtc.has_value(); }

bool parseIso(const char* text, int64_t& out) {
  if (!text) return false;
  int y, mo, d, h = 0, mi = 0, s = 0, consumed = 0;
  // The consumed count forces full two-digit fields: "2026-1-2" matches the pattern but is refused
  // for its length.
  if (std::sscanf(text, "%4d-%2d-%2d%n", &y, &mo, &d, &consumed) != 3 || consumed != 10) return false;
  const char* rest = text + consumed;
  if (*rest == 'T' || *rest == ' ') {
    int n = 0;
    if (std::sscanf(rest + 1, "%2d:%2d:%2d%n", &h, &mi, &s, &n) != 3 || n != 8) return false;
    rest += 1 + n;
  }
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60 || y < 1) return false;
  const int64_t wall = (daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 +
                        h * 3600 + mi * 60 + s);
  int64_t offset;
  if (*rest == 'Z' && rest[1] == '\0') {
    offset = 0;
  } else if ((*rest == '+' || *rest == '-') && std::strlen(rest) == 6 && rest[3] == ':') {
    int oh, om;
    if (std::sscanf(rest + 1, "%2d:%2d", &oh, &om) != 2) return false;
    // "10:00:00+02:00" gives 7200, which is subtracted below to reach 08:00 UTC.
    offset = (oh * 3600 + om * 60) * (*rest == '-' ? -1 : 1);
  } else if (*rest == '\0') {
    // Local time: the pinned offset if there is one, else the zone's offset
    // near that moment (good to the hour across a daylight-saving change).
    offset = pinnedOffset ? *pinnedOffset : systemOffsetAt(wall * 1000000);
  } else {
    return false;
  }
  // Written only on success; a refused text leaves the caller's value as it was.
  out = (wall - offset) * 1000000;
  return true;
}

}  // namespace eng::clock
