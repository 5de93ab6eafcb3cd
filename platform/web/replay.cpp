// A replay in the page: the recorded waits paced at the recording's own
// 60 Hz on the page's clock, the picture shown at every refresh meanwhile.
// The keys of the person watching are its controls: Esc ends it, Space
// pauses and resumes it (the page says at which refresh it stands).
#include "machine/machine.h"
#include "platform/common/seam_tape.h"
#include "platform/web/web_machine.h"

namespace {

constexpr int kEscNumber = 0x01, kSpaceNumber = 0x39;

bool paused = false;
bool stopAsked = false;
// The pace: refresh baseRefresh is due at baseMs, each later one 1/60 s later.
uint64_t baseRefresh = 0;
double baseMs = -1;
double pausedAtMs = 0;

double DueAt(uint64_t refresh) {
  const uint64_t step = refresh >= baseRefresh ? refresh - baseRefresh : 0;
  return baseMs + static_cast<double>(step) * 1000.0 / 60.0;
}

void PaceTo(uint64_t refresh) {
  if (baseMs < 0) {
    baseMs = NowMs();
    baseRefresh = refresh;
  }
  for (;;) {
    if (stopAsked) {
      TapeReplayStopped();
      MachineEndProgram(0);
    }
    const double now = NowMs();
    const double due = DueAt(refresh);
    if (!paused && now >= due) {
      SetMachineMs(due);
      return;
    }
    AtWaitPoint();
    double wake = paused ? now + 1e6 : due;
    const double nextShow = DisplayNextRefreshMs();
    if (nextShow < wake) wake = nextShow;
    web_wait(wake - now, 1);
  }
}

}  // namespace

void ReplayWait(SeamEvent kind) {
  PaceTo(TapeReplayWait(kind));
  TapeDeliverKeys();
}

uint16_t ReplayReadKey() {
  uint64_t refresh = 0;
  const uint16_t word = TapeReplayReadKey(refresh);
  PaceTo(refresh);
  return word;
}

void ReplayKey(int number) {
  if (number == kEscNumber) {
    stopAsked = true;
    return;
  }
  if (number != kSpaceNumber) return;
  const double now = NowMs();
  if (paused) {
    baseMs += now - pausedAtMs;
    web_replay_paused(-1);
  } else {
    pausedAtMs = now;
    web_replay_paused(static_cast<double>(TapeReplayRefresh()));
  }
  paused = !paused;
}
