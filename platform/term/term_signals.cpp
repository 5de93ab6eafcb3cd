#include "platform/term/term_signals.h"

#include <unistd.h>

#include <csignal>

#include "platform/term/term_restore.h"

// The sanitizers' hook for the moment they end the program with a report;
// null when the program is built without them.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizers' own name
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

volatile sig_atomic_t pendingSignal = 0;
volatile sig_atomic_t resizePending = 0;

constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxSignal = 65;
struct sigaction crashHandlerBefore[kMaxSignal];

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

// A crash: the terminal is given back (and held standard error written out,
// e.g. a failed assertion's message), then whoever handled the signal before
// (the default action, or a sanitizer's report) takes over as the faulting
// instruction runs again or abort raises the signal again.
void OnCrash(int signalNumber) {
  TermRestoreTerminalFromSignal();
  sigaction(signalNumber, &crashHandlerBefore[signalNumber], nullptr);
}

// A sanitizer's report has been written to (held) standard error: show it.
void OnSanitizerDeath() { TermRestoreTerminalFromSignal(); }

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
  for (int signalNumber : kCrashSignals) {
    struct sigaction action {};
    action.sa_handler = OnCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(signalNumber, &action, &crashHandlerBefore[signalNumber]);
  }
  if (__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(OnSanitizerDeath);
  struct sigaction resize {};
  resize.sa_handler = OnResize;
  sigemptyset(&resize.sa_mask);
  resize.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &resize, nullptr);
}

void TermActOnPendingSignal() {
  int signalNumber = pendingSignal;
  if (signalNumber != 0) TermEndBySignal(signalNumber);
}

void TermEndBySignal(int signalNumber) {
  TermRestoreTerminal();
  EndBySignal(signalNumber);
}

bool TermTakeResize() {
  if (resizePending == 0) return false;
  resizePending = 0;
  return true;
}
