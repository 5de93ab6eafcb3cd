// Standard input, output and error as every program here wants them from its
// first line on.
//
// A descriptor among 0, 1 and 2 that was closed when the program started is
// opened on /dev/null, before anything else can open a file or a connection
// and be given that number (statistics printed into the display's socket, a
// save written to the terminal). SIGPIPE is ignored: a reader of standard
// output that went away makes writes fail, and a failed write on standard
// output or standard error never stops a program or costs it a file. At the
// exit, a failed write on standard output is noted in one line on standard
// error; the exit code stays the program's own.
#pragma once

// Call first in main(); name is the program's name for the note at the exit.
void StartStandardStreams(const char* name);

// Opens each of 0, 1 and 2 that is closed on /dev/null (read for 0, write
// for 1 and 2). False when /dev/null cannot be opened.
bool OpenClosedStandardStreams();
