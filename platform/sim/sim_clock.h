// The virtual clock of the sim: integer time units, so that refreshes, timer
// ticks and key deliveries fall on exact, reproducible instants.
#pragma once

#include <cstdint>

#include "machine/bios_ticks.h"
#include "machine/refresh.h"

// 600000 units per second: a refresh (1/60 s) is exactly 10000 units.
constexpr int64_t kSimUnitsPerSecond = 600000;
constexpr int64_t kSimUnitsPerRefresh = kSimUnitsPerSecond / kRefreshHz;
static_assert(kSimUnitsPerRefresh * kRefreshHz == kSimUnitsPerSecond);
constexpr RefreshTimeline kSimRefreshes = {0, kSimUnitsPerSecond};

// Refresh number n starts at n refresh periods; refresh 0 is the start.
constexpr int64_t SimRefreshStart(uint64_t retrace) {
  return RefreshDeadline(kSimRefreshes, static_cast<int64_t>(retrace));
}
// The number of the refresh under way at time units.
constexpr uint64_t SimRetraceAt(int64_t units) {
  return static_cast<uint64_t>(RefreshIndex(kSimRefreshes, units));
}

// Whole timer ticks that have passed after units of time:
// floor(seconds * 18.2065).
int64_t SimTicksElapsed(int64_t units);
// The first instant after units at which another tick has passed.
int64_t SimNextTickTime(int64_t units);
// The BIOS tick count: startTicks plus the elapsed ticks, restarting at
// midnight.
int32_t SimBiosTicksAt(int32_t startTicks, int64_t units);

// Time of day: startHundredths (hundredths of a second since midnight) plus
// the virtual time, restarting at midnight.
void SimTimeOfDayAt(int64_t startHundredths, int64_t units, int& hours, int& minutes,
                    int& seconds, int& hundredths);
