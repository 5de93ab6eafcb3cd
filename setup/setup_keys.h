// The keys of setup, read through the console: an extended key (arrows) comes
// as 0 and then its scan code.
#pragma once

#include <cstdint>

constexpr uint8_t kKeyEnter = 0x0D;
constexpr uint8_t kKeyEsc = 0x1B;
constexpr uint8_t kScanUp = 0x48;
constexpr uint8_t kScanDown = 0x50;
constexpr uint8_t kScanLeft = 0x4B;
constexpr uint8_t kScanRight = 0x4D;

struct SetupKey {
  bool extended;  // code is a scan code (the key came as 0 first)
  uint8_t code;
};

// The last key code read, shared by the menu and its dialogs.
extern uint8_t keyCode;

// Waits for a key; for an extended key reads its scan code as well.
SetupKey ReadSetupKey();

constexpr bool IsExtended(SetupKey key, uint8_t scanCode) {
  return key.extended && key.code == scanCode;
}
constexpr bool IsCharacter(SetupKey key, uint8_t character) {
  return !key.extended && key.code == character;
}
