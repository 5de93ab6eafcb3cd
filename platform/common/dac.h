// The VGA DAC as a plain data structure that the backends share: 256 entries
// of three 6-bit components with the index/data access of ports 3C7h-3C9h.
#pragma once

#include <cstdint>

struct Dac {
  uint8_t entries[256][3];  // red, green, blue, 0 to 63
  uint8_t writeIndex;
  uint8_t writeComponent;   // 0 red, 1 green, 2 blue
  uint8_t readIndex;
  uint8_t readComponent;
};

void DacReset(Dac& dac);
void DacSetWriteIndex(Dac& dac, uint8_t index);
void DacSetReadIndex(Dac& dac, uint8_t index);
void DacWrite(Dac& dac, uint8_t value);  // keeps the low six bits
uint8_t DacRead(Dac& dac);
