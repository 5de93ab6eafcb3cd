// The run-time error stop: one line on standard error,
// "Runtime error N: what happened (file)", and exit code N.
#pragma once

#include <cstddef>

// Stops the program. file may be null when no file is involved. The clean-up
// steps registered below run first, in the order they were registered.
[[noreturn]] void RunTimeError(int errorNumber, const char* file);

// The words for an error number ("access denied").
const char* RunTimeErrorText(int errorNumber);

// The stop's line for an error number and file (may be null), cut to size.
void FormatRunTimeError(int errorNumber, const char* file, char* line, size_t size);

// A machine's own word after the stop's line, such as where the file is on
// the host; set once at start (null: none).
void SetRunTimeErrorFileNote(void (*note)(int errorNumber, const char* file));

// Registers a step for the stop to run before it reports, such as removing a
// half-written file. Registering a step twice keeps one; there is room for
// kCleanUpSteps.
constexpr int kCleanUpSteps = 8;
void AddRunTimeErrorCleanUp(void (*step)());
