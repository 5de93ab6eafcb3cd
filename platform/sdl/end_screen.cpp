// The last text screen in the window: the game's statistics or error row, or
// a run-time error, stay on show until the player has seen them.
#include <cstdint>
#include <cstring>

#include "machine/machine.h"
#include "machine/refresh.h"
#include "platform/common/text_memory.h"
#include "platform/sdl/sdl_machine.h"

namespace {

// How often the wait looks at the clock when no event comes: once a
// refresh, so blink and cursor keep their pace.
constexpr int64_t kRefreshNs = 1000000000 / kRefreshHz;

void ScrollUp(uint8_t* text) {
  constexpr int rowBytes = kTextColumns * 2;
  std::memmove(text, text + rowBytes, rowBytes * (kTextRows - 1));
  for (int column = 0; column < kTextColumns; ++column) {
    text[rowBytes * (kTextRows - 1) + column * 2] = ' ';
    text[rowBytes * (kTextRows - 1) + column * 2 + 1] = 0x07;
  }
}

}  // namespace

void PutFailureOnTextScreen(const char* message, bool freshScreen) {
  uint8_t* text = MachineTextMemory();
  // As DOS writes a program's last words: from the start of the row below
  // the cursor (the top row of a fresh screen), in light grey on black, on
  // as many rows as the line needs, the screen scrolled up when they run
  // past the bottom.
  int row = freshScreen ? 1 : TextMemoryCursor().row + 1;
  const size_t length = std::strlen(message);
  size_t written = 0;
  do {
    if (row > kTextRows) {
      ScrollUp(text);
      row = kTextRows;
    }
    uint8_t* line = text + (row - 1) * kTextColumns * 2;
    for (int column = 0; column < kTextColumns; ++column) {
      const bool inside = written < length;
      line[column * 2] = inside ? static_cast<uint8_t>(message[written]) : ' ';
      line[column * 2 + 1] = 0x07;
      if (inside) ++written;
    }
    ++row;
  } while (written < length);
  if (row <= kTextRows) MachineSetCursorPosition(row, 1);
}

void WaitAtEndScreen(int64_t timeoutNs) {
  if (!TextDisplayShown()) return;
  // Keys go to the BIOS buffer now, also after a run-time error in play,
  // which leaves the game's keyboard handler in place. The key that ended
  // the program, still held or repeating, is not the player's answer.
  MachineSetKeyboardHandler(nullptr);
  KeyboardForgetHeld();
  const int64_t deadline = timeoutNs > 0 ? MonotonicNs() + timeoutNs : INT64_MAX;
  for (;;) {
    TextDisplayRefreshIfDue();
    CheckStopSignal();
    uint16_t word;
    if (KeyboardTakeBiosKey(word)) return;
    if (KeyboardCloseWasRequested() || !TextDisplayShown()) return;
    const int64_t left = deadline - MonotonicNs();
    if (left <= 0) return;
    WaitForEvent(left < kRefreshNs ? left : kRefreshNs);
  }
}
