// The workplace clock as Windows gives it. Tests put a clock of their own in its place, so that
// what reads "now" can be checked against a known time.
#pragma once

#include <cstdint>

namespace win {

// Seconds since 1970-01-01 00:00:00 UTC by the system clock, or by the replacement clock.
int64_t GetSystemTimeSeconds();

// Replaces the clock for the whole process; nullptr returns to the system clock.
using ClockFunction = int64_t (*)();
void SetSystemClock(ClockFunction clock);

}  // namespace win
