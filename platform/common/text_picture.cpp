#include "platform/common/text_picture.h"

#include "machine/dac_colour.h"
#include "machine/machine.h"
#include "platform/common/text_font.h"

// The text mode's DAC: two-thirds and one-third intensities, brown with half
// green.
const uint32_t kTextColours[16] = {
    DacEntryToRgb(0, 0, 0),       DacEntryToRgb(0, 0, 42),      DacEntryToRgb(0, 42, 0),      DacEntryToRgb(0, 42, 42),
    DacEntryToRgb(42, 0, 0),      DacEntryToRgb(42, 0, 42),     DacEntryToRgb(42, 21, 0),     DacEntryToRgb(42, 42, 42),
    DacEntryToRgb(21, 21, 21),    DacEntryToRgb(21, 21, 63),    DacEntryToRgb(21, 63, 21),    DacEntryToRgb(21, 63, 63),
    DacEntryToRgb(63, 21, 21),    DacEntryToRgb(63, 21, 63),    DacEntryToRgb(63, 63, 21),    DacEntryToRgb(63, 63, 63),
};

bool CursorLines(uint8_t startLine, uint8_t endLine, int& first, int& last) {
  if (startLine >= 0x10) return false;
  first = startLine;
  last = endLine > 15 ? 15 : endLine;
  if (first < 8 && last < 8) {
    // Lines of an 8-line cell: line n covers lines 2n and 2n+1, the bottom
    // line being the cell's last but one, as on a 16-line card.
    first = first * 2 + 1 > 14 ? 14 : first * 2 + 1;
    last = last * 2 + 1 > 14 ? 14 : last * 2 + 1;
  }
  return first <= last;
}

void DrawTextPicture(const uint8_t* text, const TextCursor& cursor, bool blinkOn, bool cursorOn,
                     uint32_t* pixels) {
  int cursorFirst = 0, cursorLast = -1;
  const bool cursorShown = cursorOn && CursorLines(cursor.startLine, cursor.endLine, cursorFirst,
                                                   cursorLast) &&
                           cursor.row >= 1 && cursor.row <= kTextRows && cursor.column >= 1 &&
                           cursor.column <= kTextColumns;
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const uint8_t code = text[(row * kTextColumns + column) * 2];
      const uint8_t attribute = text[(row * kTextColumns + column) * 2 + 1];
      const uint32_t background = kTextColours[(attribute >> 4) & 7];
      uint32_t foreground = kTextColours[attribute & 15];
      if ((attribute & 0x80) != 0 && !blinkOn) foreground = background;
      // The line-drawing codes run on into the ninth column.
      const bool ninthRepeats = code >= 0xC0 && code <= 0xDF;
      const bool cursorHere = cursorShown && row == cursor.row - 1 && column == cursor.column - 1;
      const uint8_t* glyph = kTextFont[code];
      for (int line = 0; line < kTextCellHeight; ++line) {
        uint32_t* out = pixels + (row * kTextCellHeight + line) * kTextPictureWidth +
                        column * kTextCellWidth;
        if (cursorHere && line >= cursorFirst && line <= cursorLast) {
          for (int x = 0; x < kTextCellWidth; ++x) out[x] = foreground;
          continue;
        }
        const uint8_t bits = glyph[line];
        for (int x = 0; x < 8; ++x) out[x] = (bits & (0x80 >> x)) ? foreground : background;
        out[8] = ninthRepeats && (bits & 1) ? foreground : background;
      }
    }
  }
}
