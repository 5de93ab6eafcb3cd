// The blocks a machine's frame buffer and its copies live in: zeroed, on a
// 64-byte boundary and a whole number of 64-byte lines long, as the frame's
// conversion and comparisons read them.
#pragma once

#include <cstddef>
#include <cstdint>

// A zeroed block of at least bytes (64 for 0), released with std::free; null
// when there is no memory for it.
uint8_t* AllocateFrame(size_t bytes);
