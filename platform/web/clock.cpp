// The clocks: the page's monotonic clock that paces the display and stamps
// the speaker; the BIOS tick count and time of day come from the local clock.
#include <emscripten.h>

#include "machine/machine.h"
#include "platform/common/local_clock.h"
#include "platform/web/web_machine.h"

namespace {
double machineTime = 0;
}  // namespace

double NowMs() { return emscripten_get_now(); }

double MachineMs() { return machineTime != 0 ? machineTime : NowMs(); }

void SetMachineMs(double ms) { machineTime = ms; }

int32_t MachineBiosTicks() { return LocalBiosTicks(); }

void MachineTimeOfDay(int& hours, int& minutes, int& seconds, int& hundredths) {
  LocalTimeOfDay(hours, minutes, seconds, hundredths);
}
