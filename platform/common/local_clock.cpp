#include "platform/common/local_clock.h"

#include <time.h>

#include "machine/bios_ticks.h"

double SecondsSinceMidnight(int& hours, int& minutes, int& seconds, long& nanoseconds) {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  tm local;
  localtime_r(&now.tv_sec, &local);
  hours = local.tm_hour;
  minutes = local.tm_min;
  seconds = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second
  nanoseconds = now.tv_nsec;
  return hours * 3600.0 + minutes * 60.0 + seconds + static_cast<double>(now.tv_nsec) / 1e9;
}

int32_t LocalBiosTicks() {
  int h, m, s;
  long ns;
  return BiosTicksInDay(static_cast<int64_t>(SecondsSinceMidnight(h, m, s, ns) * kBiosTicksPerSecond));
}

int64_t NsToNextTick() {
  int h, m, s;
  long ns;
  double now = SecondsSinceMidnight(h, m, s, ns);
  double ticks = now * kBiosTicksPerSecond;
  double next = (static_cast<double>(static_cast<int64_t>(ticks)) + 1.0) / kBiosTicksPerSecond;
  int64_t wait = static_cast<int64_t>((next - now) * 1e9) + 1;
  return wait > 0 ? wait : 1;
}

void LocalTimeOfDay(int& hours, int& minutes, int& seconds, int& hundredths) {
  long ns;
  SecondsSinceMidnight(hours, minutes, seconds, ns);
  hundredths = static_cast<int>(ns / 10000000);
}
