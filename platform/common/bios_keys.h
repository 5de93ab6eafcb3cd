// The BIOS keyboard service's key words, (scan code << 8) | character code,
// from the set-1 code of the key pressed and the shift state, on a US layout.
// Shared by the machines that get keys by their position.
#pragma once

#include <cstdint>

// The character the BIOS gives for a key of this set-1 code (0 for keys
// without one), with Shift or Ctrl held. extended: one of the grey keys that
// send E0h first.
uint8_t BiosCharacter(uint8_t code, bool extended, bool shift, bool ctrl);

// The key word of a press; the grey keys without a character give E0h as
// their character, as an enhanced keyboard's BIOS reports them. 0 for the
// shift and lock keys, which are no key of their own for the BIOS.
uint16_t BiosKeyWord(uint8_t code, bool extended, bool shift, bool ctrl);
