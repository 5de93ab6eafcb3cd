#include "setup/menu.h"

#include <cstring>

#include "setup/menu_texts.h"
#include "setup/static_screen.h"
#include "setup/text_screen.h"
#include "shared/config.h"
#include "shared/console.h"

uint16_t menuSelection = 0;

namespace {

constexpr int kCentreColumn = 41;
constexpr int kBarLeft = 23;
constexpr int kBarWidth = 37;  // columns 23 to 59
constexpr int kFirstItemRow = 9;

}  // namespace

void DrawMenuFrame() {
  ConsoleSetAttribute(0x30);
  FillCells(kWindowLeft, kWindowRight, kWindowTop, kWindowRepaintBottom, ' ');

  for (int item = 0; item < kMenuItemCount; ++item) {
    int row = kFirstItemRow + item;
    const char* text = MenuTexts[kFirstItemText + item];
    if (item == menuSelection) {
      ConsoleGoto(kBarLeft, row);
      ConsoleSetBackground(7);
      for (int count = 0; count < kBarWidth; ++count) ConsoleWriteChar(' ');
    }
    // Centred by the text alone; a number behind it does not move it.
    ConsoleGoto(kCentreColumn - static_cast<int>(std::strlen(text)) / 2, row);
    ConsoleWrite(text);
    if (item == kItemFrequency) ConsoleWriteNumber(gameConfig.beepFrequency);
    if (item == kItemInterval) ConsoleWriteNumber(gameConfig.beepInterval);
    ConsoleSetBackground(3);
  }
}
