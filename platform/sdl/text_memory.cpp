// Text memory: 80 x 25 cells of character and attribute, with the BIOS
// cursor's shape and the position the console gives it. The window shows it
// in text mode (text_display.cpp); what the game leaves in it is also printed
// on standard output when the game ends in text mode.
#include "machine/machine.h"
#include "platform/common/text_screen.h"
#include "platform/sdl/sdl_machine.h"

namespace {

uint8_t textMemory[kTextBytes];
TextCursor cursor = {1, 1, 6, 7};

}  // namespace

void TextModeStart() { ClearTextScreen(textMemory, cursor); }

TextCursor TextCursorState() { return cursor; }

uint8_t* MachineTextMemory() { return textMemory; }

void MachineSetCursorShape(uint8_t startLine, uint8_t endLine) {
  cursor.startLine = startLine;
  cursor.endLine = endLine;
}

void MachineSetCursorPosition(int row, int column) { MoveTextCursor(cursor, row, column); }
