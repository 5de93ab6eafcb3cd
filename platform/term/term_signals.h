// The signals the terminal brings: Ctrl-C (SIGINT), Ctrl-\ (SIGQUIT), kill
// (SIGTERM), the terminal going away (SIGHUP) and its resize (SIGWINCH).
//
// An ending signal is only noted by its handler; the program acts on it at
// its next wait (every wait of setup is at most a few milliseconds away),
// where the terminal is restored through curses and the program then ends by
// that same signal, so its parent sees it (status 128 + the signal's number
// in a shell). A second ending signal before then means the program is stuck
// outside its waits: the handler restores the terminal itself with
// async-signal-safe calls only and ends the program at once.
//
// A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) or a sanitizer's report
// gives the terminal back the same way before the program dies as it would
// have, so the report is readable.
#pragma once

// Installs the handlers; a signal the parent set to be ignored (nohup) stays
// ignored.
void TermInstallSignalHandlers();

// Called at every wait: when an ending signal has arrived, restores the
// terminal and ends the program by it. Returns otherwise.
void TermActOnPendingSignal();

// Restores the terminal (as far as it is still there) and ends the program
// by signalNumber, as if it had arrived: for a terminal found hung up.
[[noreturn]] void TermEndBySignal(int signalNumber);

// True once after each resize of the terminal.
bool TermTakeResize();
