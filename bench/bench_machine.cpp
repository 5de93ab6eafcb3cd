// A machine that does nothing and never waits, so a benchmark measures the
// logic's own work.
#include <cstdlib>
#include <cstring>

#include "machine/machine.h"
#include "platform/common/dac.h"

namespace {

uint8_t* frameBuffer = nullptr;
uint8_t textMemory[kTextBytes];
Dac dac;

}  // namespace

void MachineStart(int, char**) {}
void MachineEndProgram(int exitCode) { std::exit(exitCode); }
void MachineReportFailure(const char*) {}
const char* MachineSetupCommand() { return "setup"; }

bool MachineSetGraphicsMode(int32_t width, int32_t height) {
  std::free(frameBuffer);
  size_t bytes = (static_cast<size_t>(width) * height + 63) / 64 * 64;
  frameBuffer = static_cast<uint8_t*>(std::aligned_alloc(64, bytes));
  std::memset(frameBuffer, 0, bytes);
  return true;
}
const char* MachineFailureReason() { return ""; }
uint8_t* MachineFrameBuffer() { return frameBuffer; }
void MachineSetTextMode() {}
void MachineWaitRetrace() {}
void MachineDacWriteIndex(uint8_t index) { DacSetWriteIndex(dac, index); }
void MachineDacReadIndex(uint8_t index) { DacSetReadIndex(dac, index); }
void MachineDacWriteData(uint8_t value) { DacWrite(dac, value); }
uint8_t MachineDacReadData() { return DacRead(dac); }
void MachineSetKeyboardHandler(KeyboardInterrupt) {}
void MachineWaitForInterrupt() {}
uint16_t MachineReadKey() { return 0x011B; }
void MachineSpeakerOn(uint16_t) {}
void MachineSpeakerOff() {}
int32_t MachineBiosTicks() { return 0; }
void MachineTimeOfDay(int& h, int& m, int& s, int& c) { h = m = s = c = 0; }
uint8_t* MachineTextMemory() { return textMemory; }
void MachineSetCursorShape(uint8_t, uint8_t) {}
void MachineSetCursorPosition(int, int) {}
size_t MachineLargestFreeBlock() { return size_t{1} << 30; }
