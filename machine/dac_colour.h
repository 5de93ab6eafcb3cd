// How a 6-bit DAC component (0 to 63) becomes an 8-bit colour component:
// the six bits are shifted up and their top two bits repeated below them, so
// 0 stays 0, 63 becomes 255 and the steps in between are spread evenly.
// Every backend that shows the palette uses this one rule.
#pragma once

#include <cstdint>

constexpr uint8_t DacComponentTo8Bit(uint8_t component6) {
  return static_cast<uint8_t>(((component6 & 63) << 2) | ((component6 & 63) >> 4));
}

// An entry of three 6-bit components as 0xRRGGBB.
constexpr uint32_t DacEntryToRgb(uint8_t red, uint8_t green, uint8_t blue) {
  return (uint32_t{DacComponentTo8Bit(red)} << 16) | (uint32_t{DacComponentTo8Bit(green)} << 8) |
         uint32_t{DacComponentTo8Bit(blue)};
}
