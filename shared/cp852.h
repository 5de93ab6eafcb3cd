// Code page 852, the character set of the text screen.
#pragma once

#include <cstdint>

extern const char32_t kCp852ToUnicode[256];

// The Unicode character a code page 852 byte shows.
char32_t Cp852ToUnicode(uint8_t byte);
// The byte that shows a character, or -1 when the code page lacks it.
int UnicodeToCp852(char32_t character);

// UTF-8: EncodeUtf8 writes 1 to 4 bytes and returns their number; DecodeUtf8
// reads one character and returns the bytes it took, or -1 when malformed.
int EncodeUtf8(char32_t c, char* out);
int DecodeUtf8(const char* text, char32_t& character);
