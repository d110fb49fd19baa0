#pragma once
// The device's calendar clock (the time of day and the date), apart from the game's frame time.
// Everything that asks "what day is it" reads it here, so tests and scripts can set the date.
#include <cstdint>

namespace engine {

// Seconds since 1970-01-01 UTC: the system clock, or the time set by setWallClockSeconds.
int64_t wallClockSeconds();

// Fixes the clock at a time (seconds since 1970-01-01 UTC); 0 gives the system clock back.
// Scripts reach the same setting as the global "clock_FixedTime".
void setWallClockSeconds(int64_t secondsSinceEpoch);

// The calendar day of a time in the device's time zone, counted from 1970-01-01: two times on
// the same local date give the same number, consecutive dates consecutive numbers.
int localDayNumber(int64_t secondsSinceEpoch);

}  // namespace engine
