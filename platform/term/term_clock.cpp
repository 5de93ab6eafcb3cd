#include "platform/term/term_clock.h"

#include <time.h>

#include <cerrno>

#include "machine/bios_ticks.h"
#include "machine/refresh.h"
#include "machine/timer_tone.h"
#include "platform/term/term_signals.h"

namespace {

constexpr int64_t kNanosPerSecond = 1000000000;
// The BIOS tick: the PC timer's clock divided by 65536.
constexpr int64_t kTimerHz = kTimerClockHz;
constexpr int64_t kTimerDivisor = 65536;

RefreshTimeline refreshes;  // on the monotonic clock, in nanoseconds

int64_t MonotonicNanos() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * kNanosPerSecond + now.tv_nsec;
}

void SleepUntil(int64_t deadline) {
  timespec until{};
  until.tv_sec = static_cast<time_t>(deadline / kNanosPerSecond);
  until.tv_nsec = static_cast<long>(deadline % kNanosPerSecond);
  for (;;) {
    int result = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
    if (result != EINTR) return;
    TermActOnPendingSignal();
  }
}

// Microseconds since local midnight, and the local time itself.
int64_t MicrosSinceMidnight(tm& local, long& nanos) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  localtime_r(&now.tv_sec, &local);
  nanos = now.tv_nsec;
  const int second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second
  int64_t seconds = local.tm_hour * 3600 + local.tm_min * 60 + second;
  return seconds * 1000000 + now.tv_nsec / 1000;
}

}  // namespace

void TermStartClock() { refreshes.start = MonotonicNanos(); }

void TermSleepUntilNextRefresh() {
  // Each deadline is computed from the refresh's number, so rounding never
  // accumulates.
  SleepUntil(RefreshDeadline(refreshes, RefreshIndex(refreshes, MonotonicNanos()) + 1));
}

void TermSleepUntilNextTick() {
  tm local{};
  long nanos = 0;
  int64_t micros = MicrosSinceMidnight(local, nanos);
  int64_t tick = micros * kTimerHz / (kTimerDivisor * 1000000);
  int64_t nextTickMicros = ((tick + 1) * kTimerDivisor * 1000000 + kTimerHz - 1) / kTimerHz;
  SleepUntil(MonotonicNanos() + (nextTickMicros - micros) * 1000);
}

int32_t TermBiosTicks() {
  tm local{};
  long nanos = 0;
  int64_t micros = MicrosSinceMidnight(local, nanos);
  return BiosTicksInDay(micros * kTimerHz / (kTimerDivisor * 1000000));
}

void TermTimeOfDay(int& hours, int& minutes, int& seconds, int& hundredths) {
  tm local{};
  long nanos = 0;
  MicrosSinceMidnight(local, nanos);
  hours = local.tm_hour;
  minutes = local.tm_min;
  seconds = local.tm_sec;
  hundredths = static_cast<int>(nanos / 10000000);
}
