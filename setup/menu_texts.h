// setup's texts: written in the source in UTF-8, shown in code page 852.
#pragma once

#include <cstddef>

constexpr int kMenuTextBytes = 80;  // the longest text with its terminator

// Turns a UTF-8 text into code page 852 bytes, zero-terminated, cut to fit
// outBytes. A character the code page lacks, or malformed UTF-8, becomes '?'
// and makes the result false.
bool TextToCp852(const char* utf8, char* out, size_t outBytes);

// Writes a UTF-8 text through the console, in code page 852.
void WriteText(const char* utf8);

// Writes a UTF-8 text on row, centred on the window's centre column by its
// own length n: from column 41 - n div 2.
void WriteCentred(const char* utf8, int row);
