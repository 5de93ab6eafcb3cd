// Text memory: 80 x 25 cells of character and attribute, with the BIOS
// cursor's shape and the position the console gives it. In text mode the
// page's canvas shows it as the VGA text picture (720 x 400,
// platform/common/text_picture.h) at every refresh that changes what it shows
// (text, cursor, blink); the page also keeps its lines as text.
#include <cstring>

#include "platform/common/text_picture.h"
#include "platform/machine.h"
#include "platform/web/web_machine.h"
#include "shared/cp852.h"

namespace {

uint8_t textMemory[kTextBytes];
TextCursor cursor = {1, 1, 6, 7};

uint32_t picture[kTextPictureWidth * kTextPictureHeight];  // RGBA, as the canvas takes it
bool pictureValid = false;
uint8_t shownText[kTextBytes];
TextCursor shownCursor = {};
bool shownBlink = false, shownCursorPhase = false;

bool AnyBlinking(const uint8_t* text) {
  for (int i = 1; i < kTextBytes; i += 2) {
    if (text[i] & 0x80) return true;
  }
  return false;
}

// 0x00RRGGBB as the canvas's bytes: red first, alpha opaque.
void ToCanvasOrder(uint32_t* pixels, int count) {
  for (int i = 0; i < count; ++i) {
    const uint32_t rgb = pixels[i];
    pixels[i] = 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
  }
}

}  // namespace

void TextModeStart() {
  for (int i = 0; i < kTextBytes; i += 2) {
    textMemory[i] = ' ';
    textMemory[i + 1] = 0x07;
  }
  // Setting the mode puts the BIOS cursor back to its usual shape.
  cursor.startLine = 6;
  cursor.endLine = 7;
  pictureValid = false;
}

bool TextChangesWithTime() {
  int first, last;
  return AnyBlinking(textMemory) || CursorLines(cursor.startLine, cursor.endLine, first, last);
}

void TextShowIfChanged(int64_t refresh) {
  int first, last;
  // The phases count only where something blinks.
  const bool blink = AnyBlinking(textMemory) ? TextBlinkPhaseOn(refresh) : true;
  const bool cursorPhase =
      CursorLines(cursor.startLine, cursor.endLine, first, last) ? CursorPhaseOn(refresh) : true;
  const bool textChanged = !pictureValid || std::memcmp(textMemory, shownText, kTextBytes) != 0;
  if (!textChanged && blink == shownBlink && cursorPhase == shownCursorPhase &&
      std::memcmp(&cursor, &shownCursor, sizeof cursor) == 0) {
    return;
  }
  DrawTextPicture(textMemory, cursor, blink, cursorPhase, picture);
  ToCanvasOrder(picture, kTextPictureWidth * kTextPictureHeight);
  std::memcpy(shownText, textMemory, kTextBytes);
  shownCursor = cursor;
  shownBlink = blink;
  shownCursorPhase = cursorPhase;
  pictureValid = true;
  web_screen_picture(reinterpret_cast<const uint8_t*>(picture), kTextPictureWidth,
                     kTextPictureHeight, static_cast<double>(refresh));
  if (textChanged) web_screen_text(shownText, kCp852ToUnicode);
}

uint8_t* MachineTextMemory() { return textMemory; }

void MachineSetCursorShape(uint8_t startLine, uint8_t endLine) {
  cursor.startLine = startLine;
  cursor.endLine = endLine;
}

void MachineSetCursorPosition(int row, int column) {
  if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) return;
  cursor.row = row;
  cursor.column = column;
}
