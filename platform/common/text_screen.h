// The text screen a machine shows in a window or a page: text memory and its
// cursor kept as the BIOS keeps them, and the text picture
// (text_picture.h) drawn anew only when what it shows changed.
#pragma once

#include <cstdint>

#include "machine/machine.h"
#include "platform/common/text_picture.h"

// Blank cells in light grey on black, the cursor back to its usual shape, as
// setting the text mode leaves them; the cursor keeps its place.
void ClearTextScreen(uint8_t* text, TextCursor& cursor);
// Moves the cursor; a place off the screen is ignored.
void MoveTextCursor(TextCursor& cursor, int row, int column);

// Something on the screen blinks: a visible cursor or a blinking character.
bool TextScreenChangesWithTime(const uint8_t* text, const TextCursor& cursor);

// What a picture last showed.
struct ShownTextPicture {
  uint8_t text[kTextBytes];
  TextCursor cursor;
  bool blink, cursorPhase;
  bool valid;  // false: nothing shown yet, or the picture must be drawn anew
};

// Draws the picture of this refresh into pixels (0x00RRGGBB) when the text,
// the cursor or a blink phase changed since shown; true if it did.
bool UpdateTextPicture(const uint8_t* text, const TextCursor& cursor, int64_t refresh,
                       ShownTextPicture& shown, uint32_t* pixels);
