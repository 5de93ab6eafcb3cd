// The run-time error stop: one line on standard error,
// "Runtime error N: what happened (file)", and exit code N.
#pragma once

#include <cstddef>

// Stops the program. file may be null when no file is involved.
[[noreturn]] void RunTimeError(int errorNumber, const char* file);

// The words for an error number ("access denied").
const char* RunTimeErrorText(int errorNumber);

// Allocates a block, 64-byte aligned; stops with error 203 (out of memory)
// when it cannot be had.
void* AllocateBlock(size_t bytes);
void ReleaseBlock(void* block);
