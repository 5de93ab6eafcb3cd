#include "shared/console.h"

#include <cstdio>
#include <cstring>

#include "machine/machine.h"

namespace {

int cursorColumn = 1;
int cursorRow = 1;
uint8_t attribute = 0x07;
int pendingScanCode = -1;

// The machine shows the cursor where the console's cursor stands.
void CursorMoved() { MachineSetCursorPosition(cursorRow, cursorColumn); }

void ScrollUp() {
  uint8_t* text = MachineTextMemory();
  constexpr int rowBytes = kTextColumns * 2;
  std::memmove(text, text + rowBytes, rowBytes * (kTextRows - 1));
  uint8_t* last = text + rowBytes * (kTextRows - 1);
  for (int column = 0; column < kTextColumns; ++column) {
    last[column * 2] = ' ';
    last[column * 2 + 1] = attribute;
  }
}

void NextRow() {
  cursorColumn = 1;
  if (cursorRow == kTextRows) {
    ScrollUp();
  } else {
    ++cursorRow;
  }
}

}  // namespace

void ConsoleClear() {
  uint8_t* text = MachineTextMemory();
  for (int cell = 0; cell < kTextColumns * kTextRows; ++cell) {
    text[cell * 2] = ' ';
    text[cell * 2 + 1] = attribute;
  }
  cursorColumn = 1;
  cursorRow = 1;
  CursorMoved();
}

void ConsoleSetForeground(int n) {
  attribute = static_cast<uint8_t>((attribute & 0x70) | (n & 15) | (n > 15 ? 0x80 : 0));
}

void ConsoleSetBackground(int n) {
  attribute = static_cast<uint8_t>((attribute & 0x8F) | ((n & 7) << 4));
}

void ConsoleSetAttribute(uint8_t value) { attribute = value; }
uint8_t ConsoleAttribute() { return attribute; }

void ConsoleGoto(int column, int row) {
  if (column < 1 || column > kTextColumns || row < 1 || row > kTextRows) return;
  cursorColumn = column;
  cursorRow = row;
  CursorMoved();
}

int ConsoleColumn() { return cursorColumn; }
int ConsoleRow() { return cursorRow; }

void ConsoleWriteChar(uint8_t character) {
  uint8_t* text = MachineTextMemory();
  int offset = ((cursorRow - 1) * kTextColumns + (cursorColumn - 1)) * 2;
  text[offset] = character;
  text[offset + 1] = attribute;
  if (cursorColumn == kTextColumns) {
    NextRow();
  } else {
    ++cursorColumn;
  }
  CursorMoved();
}

void ConsoleWrite(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) ConsoleWriteChar(static_cast<uint8_t>(*p));
}

void ConsoleWriteNumber(long long value) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%lld", value);
  ConsoleWrite(digits);
}

void ConsoleNewLine() {
  NextRow();
  CursorMoved();
}

uint8_t ConsoleReadKey() {
  if (pendingScanCode >= 0) {
    auto scan = static_cast<uint8_t>(pendingScanCode);
    pendingScanCode = -1;
    return scan;
  }
  uint16_t key = MachineReadKey();
  auto character = static_cast<uint8_t>(key & 0xFF);
  auto scan = static_cast<uint8_t>(key >> 8);
  if ((character == 0 || character == 0xE0) && scan != 0) {
    pendingScanCode = scan;
    return 0;
  }
  return character;
}
