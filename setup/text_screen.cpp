#include "setup/text_screen.h"

#include "machine/machine.h"
#include "shared/console.h"

void PutTextByte(uint32_t offset, uint8_t value) {
  if (offset >= static_cast<uint32_t>(kTextBytes)) return;
  MachineTextMemory()[offset] = value;
}

void FillCells(int firstColumn, int lastColumn, int firstRow, int lastRow, uint8_t character) {
  uint8_t attribute = ConsoleAttribute();
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      uint32_t offset = CellOffset(column, row);
      PutTextByte(offset, character);
      PutTextByte(offset + 1, attribute);
    }
  }
}

void HideCursor() { MachineSetCursorShape(0x10, 0x00); }

void ShowCursor() { MachineSetCursorShape(0x06, 0x07); }
