#include "setup/menu.h"

#include "setup/menu_texts.h"
#include "setup/static_screen.h"
#include "setup/text_screen.h"
#include "shared/config.h"
#include "shared/console.h"

uint16_t menuSelection = 0;

namespace {

constexpr int kBarLeft = kWindowLeft + 2;
constexpr int kBarWidth = kWindowRight - kWindowLeft - 3;  // columns 23 to 59

}  // namespace

void DrawMenuFrame() {
  ConsoleSetAttribute(0x30);
  FillCells(kWindowLeft, kWindowRight, kWindowTop, kWindowRepaintBottom, ' ');

  for (int index = 0; index < kMenuItemCount; ++index) {
    const MenuItem& item = kMenuItems[index];
    const int row = kWindowFirstRow + index;
    if (index == menuSelection) {
      ConsoleGoto(kBarLeft, row);
      ConsoleSetBackground(7);
      for (int count = 0; count < kBarWidth; ++count) ConsoleWriteChar(' ');
    }
    // Centred by the text alone; the value behind it does not move it.
    WriteCentred(item.text, row);
    if (item.value != nullptr) ConsoleWriteNumber(gameConfig.*item.value);
    ConsoleSetBackground(3);
  }
}
