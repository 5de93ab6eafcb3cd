#include "platform/common/set1_keys.h"

namespace {

// US layout, by set-1 code: without and with Shift.
constexpr char kPlain[0x3A] = {
    0,   27,  '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '-', '=', 8,   9,
    'q', 'w', 'e', 'r', 't', 'y', 'u', 'i', 'o', 'p', '[', ']', 13,  0,   'a', 's',
    'd', 'f', 'g', 'h', 'j', 'k', 'l', ';', '\'', '`', 0,  '\\', 'z', 'x', 'c', 'v',
    'b', 'n', 'm', ',', '.', '/', 0,   '*', 0,   ' '};
constexpr char kShifted[0x3A] = {
    0,   27,  '!', '@', '#', '$', '%', '^', '&', '*', '(', ')', '_', '+', 8,   9,
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', '{', '}', 13,  0,   'A', 'S',
    'D', 'F', 'G', 'H', 'J', 'K', 'L', ':', '"', '~', 0,   '|', 'Z', 'X', 'C', 'V',
    'B', 'N', 'M', '<', '>', '?', 0,   '*', 0,   ' '};

bool Same(Set1Key a, Set1Key b) { return a.code == b.code && a.extended == b.extended; }

}  // namespace

int Set1KeyBytes(Set1Key key, bool press, uint8_t* bytes) {
  if (Same(key, kPrintScreenKey)) {
    // Sent as a grey Shift and the grey keypad '*'.
    const uint8_t make[4] = {0xE0, 0x2A, 0xE0, 0x37};
    const uint8_t release[4] = {0xE0, 0xB7, 0xE0, 0xAA};
    for (int i = 0; i < 4; ++i) bytes[i] = press ? make[i] : release[i];
    return 4;
  }
  if (Same(key, kPauseKey)) {
    // Pause sends its whole sequence on the press and nothing on release.
    if (!press) return 0;
    const uint8_t make[6] = {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5};
    for (int i = 0; i < 6; ++i) bytes[i] = make[i];
    return 6;
  }
  if (key.code == 0) return 0;
  int count = 0;
  if (key.extended) bytes[count++] = 0xE0;
  bytes[count++] = press ? key.code : static_cast<uint8_t>(key.code | 0x80);
  return count;
}

uint8_t BiosCharacter(uint8_t code, bool extended, bool shift, bool ctrl) {
  if (extended) {
    if (code == 0x1C) return 13;        // grey Enter
    if (code == 0x35) return '/';       // grey '/'
    return 0;
  }
  if (code >= 0x47 && code <= 0x53 && code != 0x4A && code != 0x4E) return 0;  // keypad
  if (code == 0x4A) return '-';
  if (code == 0x4E) return '+';
  if (code >= sizeof kPlain) return 0;
  char c = shift ? kShifted[code] : kPlain[code];
  if (ctrl && c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 1);
  if (ctrl && c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c - 'A' + 1);
  return static_cast<uint8_t>(c);
}

uint16_t BiosKeyWord(uint8_t code, bool extended, bool shift, bool ctrl) {
  // Shift, Ctrl, Alt and the lock keys change the state the BIOS keeps; on
  // their own they put nothing into the key buffer.
  switch (code) {
    case 0x1D: case 0x2A: case 0x36: case 0x38: case 0x3A: case 0x45: case 0x46:
      return 0;
    default:
      break;
  }
  if (code == 0 || code >= 0x80) return 0;
  uint8_t character = BiosCharacter(code, extended, shift, ctrl);
  if (character == 0 && extended) character = 0xE0;
  return static_cast<uint16_t>((code << 8) | character);
}

KeyBytes KeyEventBytes(Set1Key key, bool press, bool shift, bool ctrl) {
  KeyBytes event = {};
  event.count = static_cast<uint8_t>(Set1KeyBytes(key, press, event.bytes));
  // PrintScreen and Pause are acted on by the BIOS itself: nothing is kept.
  if (!press || Same(key, kPrintScreenKey) || Same(key, kPauseKey)) return event;
  event.biosWord = BiosKeyWord(key.code, key.extended, shift, ctrl);
  return event;
}
