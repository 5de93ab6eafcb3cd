// SDL's scancodes (the key's position, whatever the layout) as the set-1 codes
// a PC keyboard controller sends.
#pragma once

#include <cstdint>

struct Set1Key {
  uint8_t code;      // make code without the prefix; 0 when the key has none
  bool extended;     // sent after E0h (the grey keys)
};

// The set-1 code of an SDL scancode (SDL_Scancode as int). PrintScreen and
// Pause have sequences of their own (below) and are reported as code 0.
Set1Key Set1KeyOf(int sdlScancode);

// Writes the bytes of a press (make) or a release (break) into bytes (room
// for 6) and returns their number; 0 for keys the keyboard does not have.
int Set1Bytes(int sdlScancode, bool press, uint8_t* bytes);

