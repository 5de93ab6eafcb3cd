#include "platform/common/text_screen.h"

#include <cstring>

namespace {

bool AnyBlinking(const uint8_t* text) {
  for (int i = 1; i < kTextBytes; i += 2) {
    if (text[i] & 0x80) return true;
  }
  return false;
}

bool CursorShown(const TextCursor& cursor) {
  int first, last;
  return CursorLines(cursor.startLine, cursor.endLine, first, last);
}

}  // namespace

void ClearTextScreen(uint8_t* text, TextCursor& cursor) {
  for (int i = 0; i < kTextBytes; i += 2) {
    text[i] = ' ';
    text[i + 1] = 0x07;
  }
  cursor.startLine = 6;
  cursor.endLine = 7;
}

void MoveTextCursor(TextCursor& cursor, int row, int column) {
  if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) return;
  cursor.row = row;
  cursor.column = column;
}

bool TextScreenChangesWithTime(const uint8_t* text, const TextCursor& cursor) {
  return AnyBlinking(text) || CursorShown(cursor);
}

bool UpdateTextPicture(const uint8_t* text, const TextCursor& cursor, int64_t refresh,
                       ShownTextPicture& shown, uint32_t* pixels) {
  // The phases count only where something blinks.
  const bool blink = AnyBlinking(text) ? TextBlinkPhaseOn(refresh) : true;
  const bool cursorPhase = CursorShown(cursor) ? CursorPhaseOn(refresh) : true;
  if (shown.valid && blink == shown.blink && cursorPhase == shown.cursorPhase &&
      cursor == shown.cursor &&
      std::memcmp(text, shown.text, kTextBytes) == 0) {
    return false;
  }
  DrawTextPicture(text, cursor, blink, cursorPhase, pixels);
  std::memcpy(shown.text, text, kTextBytes);
  shown.cursor = cursor;
  shown.blink = blink;
  shown.cursorPhase = cursorPhase;
  shown.valid = true;
  return true;
}
