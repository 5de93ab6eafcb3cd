// The clocks: the page's monotonic clock that paces the display and stamps
// the speaker and the recording's refreshes; the BIOS tick count and time of
// day come from the local clock, or from the recording in a replay.
#include <emscripten.h>

#include <cmath>

#include "machine/machine.h"
#include "platform/common/local_clock.h"
#include "platform/common/seam_tape.h"
#include "platform/web/web_machine.h"

namespace {
double machineTime = 0;
double startMs = 0;
}  // namespace

double NowMs() { return emscripten_get_now(); }

double MachineMs() { return machineTime != 0 ? machineTime : NowMs(); }

void SetMachineMs(double ms) { machineTime = ms; }

void ClockStart() { startMs = NowMs(); }

uint64_t RefreshAt(double ms) {
  const double since = ms - startMs;
  return since <= 0 ? 0 : static_cast<uint64_t>(std::llround(since * 60.0 / 1000.0));
}

int32_t MachineBiosTicks() {
  return static_cast<int32_t>(TapeValue(SeamEvent::kTicks, TapeReplaying() ? 0 : LocalBiosTicks()));
}

void MachineTimeOfDay(int& hours, int& minutes, int& seconds, int& hundredths) {
  hours = minutes = seconds = hundredths = 0;
  if (!TapeReplaying()) LocalTimeOfDay(hours, minutes, seconds, hundredths);
  TapeTimeOfDay(hours, minutes, seconds, hundredths);
}
