// A replay on the desktop: the recorded waits paced at the recording's own
// 60 Hz in the window, with the watcher's keys (Esc ends, Space pauses and
// resumes, Tab switches between normal and double speed, F12 or PrintScreen
// saves a picture); without a window, for --validate, as fast as it goes.
#include "machine/machine.h"
#include "platform/common/seam_tape.h"
#include "platform/sdl/sdl_machine.h"

namespace {

constexpr int64_t kNsPerSecond = 1000000000;
constexpr int64_t kPausedPollNs = 20000000;

bool controls = true;  // until the program's end: then the end screen takes the keys
bool paused = false;
bool stopAsked = false;
int speed = 1;
// The pace: refresh baseRefresh is due at baseNs, each later one 1/(60 x
// speed) s later.
uint64_t baseRefresh = 0;
int64_t baseNs = 0;
int64_t pausedAtNs = 0;

int64_t DueAt(uint64_t refresh) {
  const int64_t step = refresh >= baseRefresh ? static_cast<int64_t>(refresh - baseRefresh) : 0;
  return baseNs + step * kNsPerSecond / (60 * speed);
}

[[noreturn]] void Stop() {
  TapeReplayStopped();
  controls = false;
  MachineEndProgram(0);
}

void PaceTo(uint64_t refresh) {
  if (baseNs == 0) baseNs = MonotonicNs();
  for (;;) {
    CheckStopSignal();
    if (stopAsked || KeyboardCloseWasRequested()) Stop();
    const int64_t now = MonotonicNs();
    const int64_t due = DueAt(refresh);
    if (!paused && now >= due) {
      SetMachineTime(due);
      return;
    }
    DisplayRefreshIfDue();
    int64_t wake = paused ? now + kPausedPollNs : due;
    const int64_t nextShow = DisplayNextRefresh();
    if (nextShow < wake) wake = nextShow;
    WaitForEvent(wake - now);
  }
}

}  // namespace

void ReplayWait(SeamEventKind kind) {
  const uint64_t refresh = TapeReplayWait(kind);
  if (!TapeValidating()) PaceTo(refresh);
  TapeDeliverKeys();
}

uint16_t ReplayReadKey() {
  uint64_t refresh = 0;
  const uint16_t word = TapeReplayReadKey(refresh);
  if (!TapeValidating()) PaceTo(refresh);
  return word;
}

bool ReplayControlsKeys() { return TapeReplaying() && controls; }

void ReplayKey(SDL_Scancode code, bool repeat) {
  const int64_t now = MonotonicNs();
  switch (code) {
    case SDL_SCANCODE_ESCAPE: stopAsked = true; break;
    case SDL_SCANCODE_SPACE:
      if (repeat) break;
      if (paused) {
        baseNs += now - pausedAtNs;
      } else {
        pausedAtNs = now;
      }
      paused = !paused;
      break;
    case SDL_SCANCODE_TAB:
      if (repeat || paused) break;
      // From the refresh reached now on, at the other speed.
      baseRefresh = TapeReplayRefresh();
      baseNs = now;
      speed = speed == 1 ? 2 : 1;
      break;
    case SDL_SCANCODE_F12:
    case SDL_SCANCODE_PRINTSCREEN:
      if (!repeat) WindowWriteScreenshot();
      break;
    default: break;
  }
}

void ReplayControlsEnd() { controls = false; }
