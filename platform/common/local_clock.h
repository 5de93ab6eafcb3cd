// The BIOS tick count and the DOS time of day from the local clock.
#pragma once

#include <cstdint>

#include "machine/bios_ticks.h"

// Seconds since local midnight, with the fraction; the parts of the time of
// day on the side (a leap second counts as 59).
double SecondsSinceMidnight(int& hours, int& minutes, int& seconds, long& nanoseconds);

// Timer ticks since local midnight, 0 to 1573039 (machine/bios_ticks.h).
int32_t LocalBiosTicks();
// Nanoseconds until the next BIOS timer tick (at least 1).
int64_t NsToNextTick();
void LocalTimeOfDay(int& hours, int& minutes, int& seconds, int& hundredths);
