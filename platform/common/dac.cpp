#include "platform/common/dac.h"

#include <cstring>

void DacReset(Dac& dac) { std::memset(&dac, 0, sizeof dac); }

void DacSetWriteIndex(Dac& dac, uint8_t index) {
  dac.writeIndex = index;
  dac.writeComponent = 0;
}

void DacSetReadIndex(Dac& dac, uint8_t index) {
  dac.readIndex = index;
  dac.readComponent = 0;
}

void DacWrite(Dac& dac, uint8_t value) {
  dac.entries[dac.writeIndex][dac.writeComponent] = value & 63;
  if (++dac.writeComponent == 3) {
    dac.writeComponent = 0;
    ++dac.writeIndex;  // wraps from 255 to 0 as the hardware does
  }
}

uint8_t DacRead(Dac& dac) {
  uint8_t value = dac.entries[dac.readIndex][dac.readComponent];
  if (++dac.readComponent == 3) {
    dac.readComponent = 0;
    ++dac.readIndex;
  }
  return value;
}
