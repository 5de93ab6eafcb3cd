// Giving the terminal back as it was found: echo, line mode, cursor shown,
// colours reset, the shell's screen back in place, held standard error
// written out.
#pragma once

// Before curses starts: the terminal's modes as the shell left them.
void TermSaveModes();
// After curses has started: the terminal's own strings that show the cursor,
// reset the colours and leave the program's screen, for the path below.
void TermSaveResetStrings();

// The ordinary way back, through curses. Idempotent.
void TermRestoreTerminal();

// The way back from inside a signal handler, when the program could not be
// let run to its next wait: only async-signal-safe calls (write, tcsetattr).
void TermRestoreTerminalFromSignal();
