// Direct access to text memory, beside the console, and the cursor shape.
#pragma once

#include <cstdint>

// Stores value at a byte offset of text memory: character codes at even
// offsets, attributes at odd ones. Offsets past the 80 x 25 screen are
// ignored.
void PutTextByte(uint32_t offset, uint8_t value);

// The byte offset of the character of cell (column, row), both from 1.
constexpr uint32_t CellOffset(int column, int row) {
  return static_cast<uint32_t>(((row - 1) * 80 + (column - 1)) * 2);
}

// Puts character into every cell of columns firstColumn to lastColumn of
// rows firstRow to lastRow, each cell with the console's current attribute.
void FillCells(int firstColumn, int lastColumn, int firstRow, int lastRow, uint8_t character);

// Hides the hardware cursor (start line 10h, end line 0).
void HideCursor();
// Gives the cursor its usual shape again (lines 6 to 7).
void ShowCursor();
