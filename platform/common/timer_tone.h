// The tone the PC's timer plays for a requested frequency: the clock of
// 1193182 Hz divided by a whole 16-bit divisor, so 2000 Hz sounds as 2001 Hz
// and nothing lower than about 18 Hz can be had.
#pragma once

#include <cstdint>

constexpr uint32_t kTimerClockHz = 1193182;

constexpr uint32_t TimerTone(uint16_t frequency) {
  if (frequency == 0) return 0;
  uint32_t divisor = kTimerClockHz / frequency;
  if (divisor > 65535u) divisor = 65535u;  // the counter has 16 bits
  return kTimerClockHz / divisor;
}
