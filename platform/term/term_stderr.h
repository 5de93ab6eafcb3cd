// Standard error while curses owns the terminal.
//
// A line written to the terminal behind curses' back lands somewhere in the
// middle of the text screen and is wiped by the next refresh. So while the
// screen is up, standard error (when it is that terminal) goes into an
// in-memory file, and everything written there is replayed onto the terminal
// once it has been restored: a run-time error's line is then the last thing
// the user sees, readable, below the shell prompt it belongs to.
#pragma once

// Redirects standard error into memory when it is a terminal.
void TermHoldStderr();

// Puts standard error back and writes out what it collected. Idempotent and
// async-signal-safe (only dup2, lseek, read, write, close).
void TermReleaseStderr();
