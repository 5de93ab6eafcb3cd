#include "shared/memory.h"

#include <cstdlib>

#include "shared/run_time_error.h"

void* AllocateBlock(size_t bytes) {
  size_t rounded = (bytes + 63) / 64 * 64;
  if (rounded == 0) rounded = 64;
  void* block = std::aligned_alloc(64, rounded);
  if (block == nullptr) RunTimeError(203, nullptr);
  return block;
}

void ReleaseBlock(void* block) { std::free(block); }
