#include "platform/common/text_dump.h"

#include <unistd.h>

#include "machine/machine.h"
#include "shared/cp852.h"

namespace {

// The ANSI colour numbers of the 8 base colours in the PC's order
// (black, blue, green, cyan, red, magenta, brown, light grey).
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool IsBlank(uint8_t character) { return character == ' ' || character == 0 || character == 0xFF; }

}  // namespace

void PrintTextScreen(const uint8_t* text, std::FILE* stream) {
  const bool colours = isatty(fileno(stream)) != 0;
  int lastRow = -1;
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      if (!IsBlank(text[(row * kTextColumns + column) * 2])) lastRow = row;
    }
  }
  for (int row = 0; row <= lastRow; ++row) {
    int end = kTextColumns;
    while (end > 0 && IsBlank(text[(row * kTextColumns + end - 1) * 2])) --end;
    int shownAttribute = -1;
    for (int column = 0; column < end; ++column) {
      uint8_t character = text[(row * kTextColumns + column) * 2];
      uint8_t attribute = text[(row * kTextColumns + column) * 2 + 1];
      if (colours && attribute != shownAttribute) {
        int foreground = kAnsiOfPc[attribute & 7] + ((attribute & 8) ? 90 : 30);
        int background = kAnsiOfPc[(attribute >> 4) & 7] + 40;
        std::fprintf(stream, "\x1b[0;%d;%dm", foreground, background);
        shownAttribute = attribute;
      }
      char utf8[5];
      int length = EncodeUtf8(IsBlank(character) ? U' ' : Cp852ToUnicode(character), utf8);
      std::fwrite(utf8, 1, static_cast<size_t>(length), stream);
    }
    if (colours && shownAttribute >= 0) std::fputs("\x1b[0m", stream);
    std::fputc('\n', stream);
  }
  std::fflush(stream);
}
