// Text memory: 80 x 25 cells of character and attribute, shown in the page at
// every refresh and before every key read when it changed.
#include <cstring>

#include "platform/machine.h"
#include "platform/web/web_machine.h"
#include "shared/cp852.h"

namespace {

uint8_t textMemory[kTextBytes];
uint8_t shownText[kTextBytes];
bool shownOnce = false;
uint8_t cursorStart = 6, cursorEnd = 7;
uint8_t shownCursorStart = 0, shownCursorEnd = 0;

}  // namespace

void TextModeStart() {
  for (int i = 0; i < kTextBytes; i += 2) {
    textMemory[i] = ' ';
    textMemory[i + 1] = 0x07;
  }
  shownOnce = false;
}

void TextShowIfChanged() {
  if (shownOnce && std::memcmp(textMemory, shownText, sizeof shownText) == 0 &&
      cursorStart == shownCursorStart && cursorEnd == shownCursorEnd) {
    return;
  }
  std::memcpy(shownText, textMemory, sizeof shownText);
  shownCursorStart = cursorStart;
  shownCursorEnd = cursorEnd;
  shownOnce = true;
  web_screen_text(shownText, kCp852ToUnicode, cursorStart, cursorEnd);
}

uint8_t* MachineTextMemory() { return textMemory; }

void MachineSetCursorShape(uint8_t startLine, uint8_t endLine) {
  cursorStart = startLine;
  cursorEnd = endLine;
}
