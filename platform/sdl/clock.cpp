// The clocks: the monotonic clock that paces the display and stamps the
// speaker; the BIOS tick count and time of day come from the local clock.
#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "machine/machine.h"
#include "platform/common/local_clock.h"
#include "platform/common/seam_tape.h"
#include "platform/sdl/sdl_machine.h"

int64_t MonotonicNs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

namespace {
int64_t machineTime = 0;
int64_t refreshesStart = 0;
}  // namespace

void StartMachineRefreshes() { refreshesStart = MonotonicNs(); }

uint64_t MachineRefreshAt(int64_t timeNs) {
  const int64_t since = timeNs - refreshesStart;
  return since <= 0 ? 0 : static_cast<uint64_t>((since * 60 + 500000000) / 1000000000);
}

int64_t MachineNs() { return machineTime != 0 ? machineTime : MonotonicNs(); }

void SetMachineTime(int64_t timeNs) { machineTime = timeNs; }

void SleepUntil(int64_t deadlineNs) {
  timespec deadline;
  deadline.tv_sec = static_cast<time_t>(deadlineNs / 1000000000);
  deadline.tv_nsec = static_cast<long>(deadlineNs % 1000000000);
  // A signal cuts the sleep short; the caller looks at it at once.
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
}

int32_t MachineBiosTicks() {
  return static_cast<int32_t>(TapeValue(SeamEvent::kTicks, TapeReplaying() ? 0 : LocalBiosTicks()));
}

namespace {

void TimeOfDayHere(int& hours, int& minutes, int& seconds, int& hundredths);

}  // namespace

void MachineTimeOfDay(int& hours, int& minutes, int& seconds, int& hundredths) {
  hours = minutes = seconds = hundredths = 0;
  if (!TapeReplaying()) TimeOfDayHere(hours, minutes, seconds, hundredths);
  TapeTimeOfDay(hours, minutes, seconds, hundredths);
}

namespace {

void TimeOfDayHere(int& hours, int& minutes, int& seconds, int& hundredths) {
  // For tests: a fixed time of day ("H:M:S" or "H:M:S.C"), so that setup's
  // generator, which is seeded from it, repeats a run.
  if (const char* fixed = std::getenv("ECHO_MAZE_TIME_OF_DAY")) {
    int h = 0, m = 0, s = 0, c = 0;
    int fields = std::sscanf(fixed, "%d:%d:%d.%d", &h, &m, &s, &c);
    if (fields >= 3 && h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 60 && c >= 0 &&
        c < 100) {
      hours = h;
      minutes = m;
      seconds = s;
      hundredths = fields == 4 ? c : 0;
      return;
    }
  }
  LocalTimeOfDay(hours, minutes, seconds, hundredths);
}

}  // namespace
