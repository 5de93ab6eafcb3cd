// SDL's events, taken at the program's wait points, and the waits that are
// the machine's interrupts: the retrace and the CPU's halt.
#include <SDL_syswm.h>
#include <poll.h>

#include "machine/machine.h"
#include "platform/common/key_stream.h"
#include "platform/common/local_clock.h"
#include "platform/common/seam_tape.h"
#include "platform/sdl/sdl_machine.h"

namespace {

// The X server's connection, where there is one: waits watch it with poll.
// SDL's own wait can wake itself by sending an event to a window of ours,
// and a window destroyed at the end then fails the program with BadWindow.
int displayConnection = -1;

void Dispatch(const SDL_Event& event) {
  if (GamepadEvent(event)) return;
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      KeyboardEvent(event.key);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        GamepadFocusLost();
        KeyboardFocusLost();
      }
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        KeyboardCloseRequested();
        DisplayHide();
      }
      WindowEvent(event.window);
      break;
    case SDL_QUIT:
      KeyboardCloseRequested();
      DisplayHide();
      break;
    default:
      break;
  }
}

}  // namespace

void PumpEvents() {
  if (!VideoStarted()) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) Dispatch(event);
  GamepadRepeat();
}

void RememberDisplayConnection(SDL_Window* window) {
  if (displayConnection >= 0 || window == nullptr) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    displayConnection = XConnectionNumber(info.info.x11.display);
  }
}

bool WaitForEvent(int64_t timeoutNs) {
  if (!VideoStarted()) {
    if (timeoutNs > 0) SleepUntil(MonotonicNs() + timeoutNs);
    return false;
  }
  GamepadRepeat();
  SDL_Event event;
  if (SDL_PollEvent(&event)) {
    Dispatch(event);
    return true;
  }
  if (timeoutNs <= 0) return false;
  int ms = static_cast<int>((timeoutNs + 999999) / 1000000);
  if (displayConnection >= 0) {
    pollfd connection = {displayConnection, POLLIN, 0};
    poll(&connection, 1, ms);
    if (!SDL_PollEvent(&event)) return false;
  } else if (!SDL_WaitEventTimeout(&event, ms)) {
    return false;
  }
  Dispatch(event);
  return true;
}

void MachineWaitRetrace() {
  if (TapeReplaying()) {
    ReplayWait(SeamEvent::kWaitRetrace);
    return;
  }
  TapeWaitStarts();
  // The refresh that came due while the program drew shows what it drew.
  DisplayRefreshIfDue();
  const int64_t deadline = DisplayNextRefresh();
  while (MonotonicNs() < deadline) {
    SleepUntil(deadline);
    CheckStopSignal();
  }
  PumpEvents();
  KeyStreamDeliverAll();
  CheckStopSignal();
  CheckWindowClosed();
  SetMachineTime(deadline);
  TapeWaitEnded(SeamEvent::kWaitRetrace, MachineRefreshAt(deadline));
}

void MachineWaitForInterrupt() {
  if (TapeReplaying()) {
    ReplayWait(SeamEvent::kWaitInterrupt);
    return;
  }
  TapeWaitStarts();
  DisplayRefreshIfDue();
  const int64_t deadline = MonotonicNs() + NsToNextTick();
  for (;;) {
    // One key event per return, as one interrupt per byte lets a program
    // look at the keys between a press and its release.
    if (KeyStreamPending()) {
      KeyStreamDeliverOne();
      break;
    }
    CheckStopSignal();
    int64_t left = deadline - MonotonicNs();
    if (left <= 0) break;
    WaitForEvent(left);
  }
  CheckStopSignal();
  const int64_t now = MonotonicNs();
  SetMachineTime(now);
  TapeWaitEnded(SeamEvent::kWaitInterrupt, MachineRefreshAt(now));
}
