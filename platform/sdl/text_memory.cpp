// Text memory: 80 x 25 cells of character and attribute. The desktop game
// shows no text screen while it runs; what it holds is printed on standard
// output when the program ends in text mode.
#include "platform/machine.h"
#include "platform/sdl/sdl_machine.h"

namespace {

uint8_t textMemory[kTextBytes];
uint8_t cursorStart = 6, cursorEnd = 7;

}  // namespace

void TextModeStart() {
  for (int i = 0; i < kTextBytes; i += 2) {
    textMemory[i] = ' ';
    textMemory[i + 1] = 0x07;
  }
}

uint8_t* MachineTextMemory() { return textMemory; }

void MachineSetCursorShape(uint8_t startLine, uint8_t endLine) {
  cursorStart = startLine;
  cursorEnd = endLine;
}
