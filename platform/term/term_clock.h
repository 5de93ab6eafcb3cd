// Time on the terminal machine: the display's refresh (machine/refresh.h)
// against absolute deadlines (so it never drifts), and the BIOS tick count and the
// time of day from the local clock.
#pragma once

#include <cstdint>

// The refresh timeline starts now.
void TermStartClock();

// Sleeps until the start of the next refresh. Acts on ending signals that
// arrive meanwhile.
void TermSleepUntilNextRefresh();

// Sleeps until the next BIOS timer tick.
void TermSleepUntilNextTick();

// Timer ticks since local midnight, 18.2065 per second.
int32_t TermBiosTicks();

void TermTimeOfDay(int& hours, int& minutes, int& seconds, int& hundredths);
