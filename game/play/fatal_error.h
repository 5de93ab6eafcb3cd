// The fatal-error screen of start-up: one blue row with the message, back in
// text mode, and exit code 1.
#pragma once

[[noreturn]] void FatalError(const char* message);
// The same, with a second row that names the file start-up could not open.
[[noreturn]] void FatalErrorForFile(const char* message, const char* fileName);
