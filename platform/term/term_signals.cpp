#include "platform/term/term_signals.h"

#include <unistd.h>

#include <csignal>

#include "platform/term/term_restore.h"

namespace {

volatile sig_atomic_t pendingSignal = 0;
volatile sig_atomic_t resizePending = 0;

constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

[[noreturn]] void EndBySignal(int signalNumber) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signalNumber, &standard, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signalNumber);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signalNumber);
  _exit(128 + signalNumber);
}

void OnEndingSignal(int signalNumber) {
  if (pendingSignal == 0) {
    pendingSignal = signalNumber;
    return;
  }
  TermRestoreTerminalFromSignal();
  EndBySignal(signalNumber);
}

void OnResize(int) { resizePending = 1; }

}  // namespace

void TermInstallSignalHandlers() {
  for (int signalNumber : kEndingSignals) {
    struct sigaction previous {};
    if (sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    for (int other : kEndingSignals) sigaddset(&action.sa_mask, other);
    // No SA_RESTART: a blocking wait is cut short so the signal is acted on.
    action.sa_flags = 0;
    sigaction(signalNumber, &action, nullptr);
  }
  struct sigaction resize {};
  resize.sa_handler = OnResize;
  sigemptyset(&resize.sa_mask);
  resize.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &resize, nullptr);
}

void TermActOnPendingSignal() {
  int signalNumber = pendingSignal;
  if (signalNumber == 0) return;
  TermRestoreTerminal();
  EndBySignal(signalNumber);
}

bool TermTakeResize() {
  if (resizePending == 0) return false;
  resizePending = 0;
  return true;
}
