// The memory blocks of both programs.
#pragma once

#include <cstddef>

// Allocates a block, 64-byte aligned; stops with run-time error 203 (out of
// memory) when it cannot be had.
void* AllocateBlock(size_t bytes);
void ReleaseBlock(void* block);
