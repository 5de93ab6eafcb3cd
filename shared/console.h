// The text console over text memory: an 80 x 25 colour text screen with a
// cursor (column and row counted from 1) and a current attribute byte
// (foreground bits 0-3, background bits 4-6, blink bit 7). Texts are bytes of
// code page 852.
#pragma once

#include <cstdint>

// Every cell becomes a space in the current attribute; the cursor goes home.
void ConsoleClear();

// Bits 0-3 become n AND 15; bit 7 becomes 1 when n is above 15.
void ConsoleSetForeground(int n);
// Bits 4-6 become n AND 7 (so 15 gives light grey).
void ConsoleSetBackground(int n);
void ConsoleSetAttribute(uint8_t value);
uint8_t ConsoleAttribute();

// Moves the cursor; a position outside the screen is ignored.
void ConsoleGoto(int column, int row);
int ConsoleColumn();
int ConsoleRow();

// Write at the cursor in the current attribute. The cursor moves on, from
// column 80 to column 1 of the next row; a character written into cell
// (80, 25) scrolls the screen up by one row.
void ConsoleWrite(const char* text);
void ConsoleWriteChar(uint8_t character);
void ConsoleWriteNumber(long long value);
// The cursor goes to column 1 of the next row (scrolling on the last row).
void ConsoleNewLine();

// Waits for a key and returns its character code; a key without one returns
// 0 and, at the next call, its scan code.
uint8_t ConsoleReadKey();
