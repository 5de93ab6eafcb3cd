// The waits that are the machine's interrupts: the retrace and the CPU's
// halt. The page runs the program's one thread: each wait hands the browser
// back its event loop (Asyncify), and key events that arrive meanwhile are
// delivered when the wait ends. Each wait's end goes through the tape: noted
// while recording, or, in a replay, paced to the recorded refresh.
#include "machine/machine.h"
#include "platform/common/key_stream.h"
#include "platform/common/local_clock.h"
#include "platform/common/seam_tape.h"
#include "platform/web/web_machine.h"

void AtWaitPoint() {
  DisplayRefreshIfDue();
  web_files_check();
}

void MachineWaitRetrace() {
  if (TapeReplaying()) {
    ReplayWait(SeamEvent::kWaitRetrace);
    return;
  }
  TapeWaitStarts();
  // The refresh that came due while the program drew shows what it drew.
  AtWaitPoint();
  const double deadline = DisplayNextRefreshMs();
  for (double left = deadline - NowMs(); left > 0; left = deadline - NowMs()) {
    web_wait(left, 0);
  }
  KeyStreamDeliverAll();
  SetMachineMs(deadline);
  TapeWaitEnded(SeamEvent::kWaitRetrace, RefreshAt(deadline));
}

void MachineWaitForInterrupt() {
  if (TapeReplaying()) {
    ReplayWait(SeamEvent::kWaitInterrupt);
    return;
  }
  TapeWaitStarts();
  AtWaitPoint();
  const double deadline = NowMs() + static_cast<double>(NsToNextTick()) / 1e6;
  for (;;) {
    // One key event per return, as one interrupt per byte lets a program
    // look at the keys between a press and its release.
    if (KeyStreamPending()) {
      KeyStreamDeliverOne();
      break;
    }
    double left = deadline - NowMs();
    if (left <= 0) break;
    web_wait(left, 1);
  }
  const double now = NowMs();
  SetMachineMs(now);
  TapeWaitEnded(SeamEvent::kWaitInterrupt, RefreshAt(now));
}
