/*
 * Rounds sizes up to whole 64-byte lines, as std::aligned_alloc expects: 65 bytes take 128.
 */
#include "platform/common/frame_memory.h"

#include <cstdlib>
#include <cstring>

uint8_t* AllocateFrame(size_t bytes) {
  size_t rounded = (bytes + 63) / 64 * 64;
  if (rounded == 0) rounded = 64;
  void* block = std::aligned_alloc(64, rounded);
  if (block != nullptr) std::memset(block, 0, rounded);
  return static_cast<uint8_t*>(block);
}
