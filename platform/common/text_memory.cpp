// Text memory: 80 x 25 cells of character and attribute, with the BIOS
// cursor's shape and the position the console gives it, for the machines
// that draw the text screen themselves (the desktop's window, the browser's
// page).
#include "platform/common/text_memory.h"

#include "machine/machine.h"
#include "platform/common/text_screen.h"

namespace {

uint8_t textMemory[kTextBytes];
TextCursor cursor = {1, 1, 6, 7};

}  // namespace

void TextMemoryClear() { ClearTextScreen(textMemory, cursor); }

TextCursor TextMemoryCursor() { return cursor; }

uint8_t* MachineTextMemory() { return textMemory; }

void MachineSetCursorShape(uint8_t startLine, uint8_t endLine) {
  cursor.startLine = startLine;
  cursor.endLine = endLine;
}

void MachineSetCursorPosition(int row, int column) { MoveTextCursor(cursor, row, column); }
