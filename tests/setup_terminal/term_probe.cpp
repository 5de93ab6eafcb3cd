// A small program on the terminal machine for its end-to-end tests.
//
// It shows a fixed text screen (the banner on row 1, the shading, Polish
// letters, all 16 foreground and 8 background colours, blinking text) and
// answers keys: each key read is shown as its key word in hex with a running
// count, "q" ends the program with 0, "e" stops it with run-time error 5 as a
// failed save does, "h" and "c" hide and show the cursor, "b" keeps the
// program busy for five seconds without waiting, "k" writes a line to
// standard error and aborts.
#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "machine/machine.h"
#include "shared/console.h"
#include "shared/cp852.h"
#include "shared/retrace.h"
#include "shared/run_time_error.h"

namespace {

void WriteUtf8(int column, int row, uint8_t attribute, const char* text) {
  ConsoleGoto(column, row);
  ConsoleSetAttribute(attribute);
  while (*text != '\0') {
    char32_t character = 0;
    int length = DecodeUtf8(text, character);
    if (length <= 0) return;
    text += length;
    int byte = UnicodeToCp852(character);
    ConsoleWriteChar(static_cast<uint8_t>(byte < 0 ? '?' : byte));
  }
}

void DrawScreen() {
  uint8_t* text = MachineTextMemory();
  for (int cell = 0; cell < kTextColumns * kTextRows; ++cell) {
    text[cell * 2] = 0xB2;
    text[cell * 2 + 1] = 0x07;
  }
  for (int column = 0; column < kTextColumns; ++column) {
    text[column * 2] = ' ';
    text[column * 2 + 1] = 0x70;
  }
  WriteUtf8(1, 1, 0x70, "Echo Maze terminal probe");
  WriteUtf8(2, 3, 0x30, "Częstotliwość dźwięku (w hz):2000 ŁÓŹŻĆŃŚĘĄ");
  for (int colour = 0; colour < 16; ++colour) {
    ConsoleGoto(2 + colour, 5);
    ConsoleSetAttribute(static_cast<uint8_t>(colour));
    ConsoleWriteChar(static_cast<uint8_t>(colour < 10 ? '0' + colour : 'A' + colour - 10));
  }
  for (int colour = 0; colour < 8; ++colour) {
    ConsoleGoto(2 + colour, 6);
    ConsoleSetAttribute(static_cast<uint8_t>(colour << 4 | 0x0F));
    ConsoleWriteChar(static_cast<uint8_t>('0' + colour));
  }
  WriteUtf8(2, 7, 0x8E, "BLINK");
}

void ShowKey(int count, uint16_t key) {
  char line[64];
  std::snprintf(line, sizeof line, "key %d: %04X  ", count, key);
  WriteUtf8(2, 10, 0x07, line);
}

void StayBusy(int seconds) {
  timespec start{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  timespec now = start;
  while (now.tv_sec - start.tv_sec < seconds) clock_gettime(CLOCK_MONOTONIC, &now);
}

}  // namespace

int main() {
  MachineStart(0, nullptr);
  DrawScreen();
  WriteUtf8(2, 10, 0x07, "ready");
  for (int count = 1;; ++count) {
    uint16_t key = MachineReadKey();
    ShowKey(count, key);
    switch (key & 0xFF) {
      case 'q':
        ConsoleSetAttribute(0x07);
        ConsoleClear();
        MachineEndProgram(0);
      case 'e': RunTimeError(5, "VESK.CFG");
      case 'h': MachineSetCursorShape(0x10, 0x00); break;
      case 'c': MachineSetCursorShape(0x06, 0x07); break;
      case 'b':
        WriteUtf8(2, 11, 0x07, "busy");
        WaitRetrace();
        StayBusy(5);
        break;
      case 'k':
        std::fprintf(stderr, "probe: giving up\n");
        std::abort();
      default: break;
    }
    WaitRetrace();
  }
}
