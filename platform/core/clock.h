#pragma once
// The wall clock the game reads (the daily reward's waiting period, the house
// advert's cap). Real time by default; tests and the automation script can pin
// it to a moment and step it, so a 24-hour wait is tested in one frame.
//
// A pinned clock stands still until it is set or advanced again: a test that
// pins it sees the same "now" on every read, whatever the frame rate.
#include <cstdint>

namespace eng::clock {

// Microseconds since 1970-01-01 00:00:00 UTC.
int64_t utcMicros();
// Local time minus UTC, in seconds, at the clock's current moment.
int64_t localOffsetSeconds();
// Microseconds since 1970-01-01 00:00:00 on the local clock (UTC + offset).
inline int64_t localMicros() { return utcMicros() + localOffsetSeconds() * 1000000; }

// Pins the clock at a moment (UTC) and, for a pinned clock, the local offset.
void set(int64_t utcMicros);
void setLocalOffset(int64_t seconds);
// Moves the clock on; a clock that was not pinned is pinned at now + delta.
void advance(double seconds);
// Back to the system clock and the system's time zone.
void reset();
bool pinned();

// "2026-12-23T10:00:00" read as local time (and "...Z" or "+hh:mm" as given);
// false for anything else.
bool parseIso(const char* text, int64_t& utcMicrosOut);

}  // namespace eng::clock
