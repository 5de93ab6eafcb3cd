// The keyboard state kept by the keyboard interrupt handler.
#pragma once

#include <cstdint>

constexpr int kKeyCount = 128;

enum ScanCode : uint8_t {
  kKeyEsc = 1,
  kKeyF3 = 61,
  kKeyF6 = 64,
  kKeyF9 = 67,
  kKeyUp = 72,
  kKeyLeft = 75,
  kKeyRight = 77,
  kKeyDown = 80,
};

// 1 while the key of that set-1 scan code is held, else 0.
extern volatile uint8_t keyState[kKeyCount];

void KeyboardHandler(uint8_t scanByte);
void InstallKeyboard();
void RestoreKeyboard();
void WaitAnyKey();
