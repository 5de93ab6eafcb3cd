#include "setup/static_screen.h"

#include "setup/menu_texts.h"
#include "setup/text_screen.h"
#include "shared/console.h"

void DrawStaticScreen() {
  ConsoleSetAttribute(0x70);
  for (int column = 1; column <= 80; ++column) ConsoleWriteChar(' ');
  ConsoleGoto(1, 1);
  WriteText(kTitleBanner);
  ConsoleNewLine();

  // The console fills every cell but the last; writing that one through the
  // console would scroll the screen, so it goes straight into text memory.
  ConsoleSetAttribute(0x07);
  ConsoleGoto(1, 2);
  for (int count = 0; count < 1919; ++count) ConsoleWriteChar(kShadeCharacter);
  PutTextByte(CellOffset(80, 25), kShadeCharacter);
  PutTextByte(CellOffset(80, 25) + 1, 0x07);

  ConsoleSetAttribute(0x08);
  FillCells(kWindowLeft + 1, kWindowRight + 1, kWindowBottom + 1, kWindowBottom + 1,
            kShadeCharacter);
  FillCells(kWindowRight + 1, kWindowRight + 1, kWindowTop + 1, kWindowBottom + 1,
            kShadeCharacter);

  ConsoleSetAttribute(0x38);
  FillCells(kWindowLeft, kWindowRight, kWindowTop, kWindowBottom, ' ');
}
