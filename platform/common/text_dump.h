// The game's text screen printed when the program ends: what it wrote after
// returning to text mode (statistics, the error row, the frame-buffer
// message), row by row, trailing blanks cut, up to the last row that holds
// anything. Colours (ANSI) only when the stream is a terminal.
#pragma once

#include <cstdint>
#include <cstdio>

void PrintTextScreen(const uint8_t* textMemory, std::FILE* stream);

