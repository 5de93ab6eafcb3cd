// Terminal input as the BIOS keyboard service returns it:
// (scan code << 8) | character code.
//
// Arrows and the other keys without a character come as character 0 with
// their scan code (48h up, 50h down, 4Bh left, 4Dh right), Enter as 1C0Dh,
// Esc as 011Bh (curses tells a lone Esc from the start of an arrow's
// sequence by a short delay), other keys as their character code with the
// scan code of the key that types it on a US keyboard, letters of code page
// 852 (typed in a UTF-8 terminal) as their code page 852 byte.
#pragma once

#include <cstdint>

// input is a character, or a curses key code when isKeyCode. Returns the key
// word, or -1 for input that is no key of the PC keyboard.
int TermDecodeKey(uint32_t input, bool isKeyCode);

// The set-1 scan code of a key word's key (0 when unknown), and whether it
// is one of the grey keys that send E0h first.
uint8_t TermScanCodeOf(uint16_t key);
bool TermIsGreyKey(uint16_t key);
