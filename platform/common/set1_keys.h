// A key of a PC keyboard as the set-1 bytes its controller sends and the word
// the BIOS keeps for it, on a US layout. Both machines that read a real
// keyboard (the desktop and the browser) map their own key positions to a
// Set1Key and use these.
#pragma once

#include <cstdint>

struct Set1Key {
  uint8_t code;      // make code without the prefix; 0 when the key has none
  bool extended;     // sent after E0h (the grey keys)
};

// PrintScreen and Pause have sequences of their own; they are named by these
// two codes, which no other key sends after E0h.
constexpr Set1Key kPrintScreenKey = {0x37, true};
constexpr Set1Key kPauseKey = {0x45, true};

// The bytes of one key event and, for a press, the BIOS word
// (scan << 8) | character, 0 when the BIOS keeps nothing for it.
struct KeyBytes {
  uint8_t bytes[6];
  uint8_t count;
  uint16_t biosWord;
};

// Writes the bytes of a press (make) or a release (break) into bytes (room
// for 6) and returns their number; 0 for a key without a code.
int Set1KeyBytes(Set1Key key, bool press, uint8_t* bytes);

// The character the BIOS gives for a key of this set-1 code on a US layout
// (0 for keys without one), with Shift or Ctrl held.
uint8_t BiosCharacter(uint8_t code, bool extended, bool shift, bool ctrl);

// The BIOS key word (scan code << 8) | character of a press; the grey keys
// without a character give E0h as their character, as an enhanced keyboard's
// BIOS reports them. 0 for the shift and lock keys, which are no key of
// their own for the BIOS.
uint16_t BiosKeyWord(uint8_t code, bool extended, bool shift, bool ctrl);

// The bytes and the BIOS word (BiosKeyWord) of a press or release.
KeyBytes KeyEventBytes(Set1Key key, bool press, bool shift, bool ctrl);
