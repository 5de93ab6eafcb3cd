#include "platform/sim/sim_clock.h"

namespace {

// Units in 10000 seconds: ticks = floor(units * 182065 / kUnitsPer10000s).
constexpr __int128 kUnitsPer10000Seconds = static_cast<__int128>(kSimUnitsPerSecond) * 10000;
constexpr int64_t kHundredthsPerDay = 24LL * 60 * 60 * 100;
constexpr int64_t kUnitsPerHundredth = kSimUnitsPerSecond / 100;

}  // namespace

int64_t SimTicksElapsed(int64_t units) {
  if (units <= 0) return 0;
  return static_cast<int64_t>(static_cast<__int128>(units) * kBiosTicksPer10000Seconds /
                              kUnitsPer10000Seconds);
}

int64_t SimNextTickTime(int64_t units) {
  __int128 next = SimTicksElapsed(units) + 1;
  // The smallest u with u * 182065 >= next * kUnitsPer10000Seconds.
  __int128 numerator = next * kUnitsPer10000Seconds;
  return static_cast<int64_t>((numerator + kBiosTicksPer10000Seconds - 1) /
                              kBiosTicksPer10000Seconds);
}

int32_t SimBiosTicksAt(int32_t startTicks, int64_t units) {
  int64_t ticks = (static_cast<int64_t>(startTicks) + SimTicksElapsed(units)) % kBiosTicksPerDay;
  if (ticks < 0) ticks += kBiosTicksPerDay;
  return static_cast<int32_t>(ticks);
}

void SimTimeOfDayAt(int64_t startHundredths, int64_t units, int& hours, int& minutes,
                    int& seconds, int& hundredths) {
  int64_t now = (startHundredths + units / kUnitsPerHundredth) % kHundredthsPerDay;
  if (now < 0) now += kHundredthsPerDay;
  hundredths = static_cast<int>(now % 100);
  seconds = static_cast<int>(now / 100 % 60);
  minutes = static_cast<int>(now / 6000 % 60);
  hours = static_cast<int>(now / 360000);
}
