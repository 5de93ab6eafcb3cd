// SDL's scancodes (the key's position, whatever the layout) as the keys of a
// PC keyboard (platform/common/set1_keys.h).
#pragma once

#include <cstdint>

#include "platform/common/set1_keys.h"

// The set-1 key of an SDL scancode (SDL_Scancode as int); code 0 for keys the
// PC keyboard does not have.
Set1Key Set1KeyOf(int sdlScancode);

// Writes the bytes of a press (make) or a release (break) into bytes (room
// for 6) and returns their number; 0 for keys the keyboard does not have.
int Set1Bytes(int sdlScancode, bool press, uint8_t* bytes);
