// Text memory: 80 x 25 cells of character and attribute, with the BIOS
// cursor's shape and the position the console gives it. In text mode the
// page's canvas shows it as the VGA text picture (720 x 400,
// platform/common/text_picture.h) at every refresh that changes what it shows
// (text, cursor, blink); the page also keeps its lines as text.
#include <cstring>

#include "machine/machine.h"
#include "platform/common/text_screen.h"
#include "platform/web/web_machine.h"
#include "shared/cp852.h"

namespace {

uint8_t textMemory[kTextBytes];
TextCursor cursor = {1, 1, 6, 7};

uint32_t picture[kTextPictureWidth * kTextPictureHeight];  // RGBA, as the canvas takes it
ShownTextPicture shown = {};

}  // namespace

void TextModeStart() {
  ClearTextScreen(textMemory, cursor);
  shown.valid = false;
}

bool TextChangesWithTime() { return TextScreenChangesWithTime(textMemory, cursor); }

void TextShowIfChanged(int64_t refresh) {
  const bool textChanged = !shown.valid || std::memcmp(textMemory, shown.text, kTextBytes) != 0;
  if (!UpdateTextPicture(textMemory, cursor, refresh, shown, picture)) return;
  for (uint32_t& pixel : picture) pixel = CanvasPixel(pixel);
  web_screen_picture(reinterpret_cast<const uint8_t*>(picture), kTextPictureWidth,
                     kTextPictureHeight, static_cast<double>(refresh));
  if (textChanged) web_screen_text(shown.text, kCp852ToUnicode);
}

uint8_t* MachineTextMemory() { return textMemory; }

void MachineSetCursorShape(uint8_t startLine, uint8_t endLine) {
  cursor.startLine = startLine;
  cursor.endLine = endLine;
}

void MachineSetCursorPosition(int row, int column) { MoveTextCursor(cursor, row, column); }
