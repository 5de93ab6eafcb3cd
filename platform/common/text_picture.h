// The VGA text picture: 80 x 25 cells of 9 x 16 pixels drawn from text
// memory with the code page 852 font, the 16 text colours, blink and the
// cursor. Pure drawing, shared by the machines that show text in a window.
#pragma once

#include <cstdint>

constexpr int kTextPictureWidth = 720;
constexpr int kTextPictureHeight = 400;
constexpr int kTextCellWidth = 9;
constexpr int kTextCellHeight = 16;

// Blinking text shows for the first half of 32 refreshes and is hidden for
// the second (about 1.9 Hz at 60 refreshes a second); the cursor blinks twice
// as fast.
constexpr int kTextBlinkRefreshes = 32;
constexpr int kCursorBlinkRefreshes = 16;
constexpr bool TextBlinkPhaseOn(int64_t refresh) {
  return (refresh % kTextBlinkRefreshes) < kTextBlinkRefreshes / 2;
}
constexpr bool CursorPhaseOn(int64_t refresh) {
  return (refresh % kCursorBlinkRefreshes) < kCursorBlinkRefreshes / 2;
}

// The 16 text colours as 0x00RRGGBB.
extern const uint32_t kTextColours[16];

struct TextCursor {
  int row, column;               // counted from 1, as the console counts
  uint8_t startLine, endLine;    // the BIOS cursor shape; start 10h or more hides it
  bool operator==(const TextCursor&) const = default;
};

// The cursor's lines in a 16-line cell: false when it is hidden or empty. A
// shape made for 8-line cells (both lines below 8) is moved onto 16 lines.
bool CursorLines(uint8_t startLine, uint8_t endLine, int& first, int& last);

// Draws the 4000 bytes of text memory into pixels (720 x 400, rows of 720).
// blinkOn: blinking characters are shown; cursorOn: the cursor is drawn.
void DrawTextPicture(const uint8_t* textMemory, const TextCursor& cursor, bool blinkOn,
                     bool cursorOn, uint32_t* pixels);
