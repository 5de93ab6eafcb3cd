// The PC timer's tone for a requested frequency, for every machine. The
// program's divisor is 1193046 div frequency, a whole 16-bit count (capped at
// 65535, so nothing lower than about 18 Hz can be had); the timer's clock of
// 1193182 Hz over that divisor is the tone heard: 2000 Hz sounds as about
// 2001.99 Hz.
#pragma once

#include <cstdint>

constexpr uint32_t kTimerClockHz = 1193182;
constexpr uint32_t kTimerDivisorDividend = 1193046;

// The divisor programmed for frequency; 0 for 0 (the speaker is off).
constexpr uint32_t TimerDivisor(uint16_t frequency) {
  if (frequency == 0) return 0;
  const uint32_t divisor = kTimerDivisorDividend / frequency;
  return divisor > 65535u ? 65535u : divisor;  // the counter has 16 bits
}

// The tone a divisor plays, exactly.
constexpr double TimerToneHz(uint32_t divisor) {
  return divisor == 0 ? 0.0 : static_cast<double>(kTimerClockHz) / divisor;
}

// The same tone rounded to the nearest Hz.
constexpr uint32_t TimerToneRoundedHz(uint32_t divisor) {
  return divisor == 0 ? 0 : (kTimerClockHz + divisor / 2) / divisor;
}
