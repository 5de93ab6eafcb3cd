#include "game/input/keyboard.h"

#include "machine/machine.h"

volatile uint8_t keyState[kKeyCount] = {};

void KeyboardHandler(uint8_t scanByte) {
  // Every byte counts as a key code, prefixes included; bit 7 is the release.
  keyState[scanByte & 0x7F] = (scanByte & 0x80) ? 0 : 1;
}

void InstallKeyboard() { MachineSetKeyboardHandler(KeyboardHandler); }

void RestoreKeyboard() { MachineSetKeyboardHandler(nullptr); }

void WaitAnyKey() {
  for (;;) {
    for (int key = 0; key < kKeyCount; ++key) {
      if (keyState[key] == 1) return;
    }
    // Key bytes arrive only while the program waits, so wait for the next
    // interrupt after every full turn instead of spinning.
    MachineWaitForInterrupt();
  }
}
