// The text screen's font: for each code page 852 code, 16 rows of 8 pixels
// (bit 7 leftmost). The table is generated at build time by tools/font-gen
// from real bitmap fonts; the generated file names the font of each code.
#pragma once

#include <cstdint>

extern const uint8_t kTextFont[256][16];
