// The BIOS tick count's day. The count restarts at midnight after 1573040
// ticks, but the timer's rate of 18.2065 per second reaches that a tenth of a
// second before midnight (86400 s would be 1573041.6 ticks): the last tick of
// the day then holds until midnight, so the count is always 0 to 1573039.
#pragma once

#include <cstdint>

constexpr int32_t kBiosTicksPerDay = 1573040;

// The timer's rate, 18.2065 ticks per second, as a whole number of ticks per
// 10000 seconds for exact clocks and as a double for the local clock.
constexpr int64_t kBiosTicksPer10000Seconds = 182065;
constexpr double kBiosTicksPerSecond = static_cast<double>(kBiosTicksPer10000Seconds) / 10000.0;

constexpr int32_t BiosTicksInDay(int64_t ticksSinceMidnight) {
  if (ticksSinceMidnight < 0) return 0;
  return ticksSinceMidnight < kBiosTicksPerDay ? static_cast<int32_t>(ticksSinceMidnight)
                                               : kBiosTicksPerDay - 1;
}
