// echo-maze-setup's command line: --help, --version, --dir=DIR, and --window
// and --terminal, which the launcher has acted on already. Answers
// --help and --version (exit 0), refuses a bad command line (one line and a
// pointer to --help, exit 64) and makes the player's folder the current
// directory (exit 1 when it cannot). With no command line (argc 0) it does
// nothing.
#pragma once

void StartSetupCommandLine(int argc, char** argv);
