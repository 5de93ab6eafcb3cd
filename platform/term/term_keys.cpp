#include "platform/term/term_keys.h"

#include <curses.h>

#include "shared/cp852.h"

namespace {

struct ExtendedKey {
  int cursesKey;
  uint8_t scanCode;
};

// Keys without a character code.
constexpr ExtendedKey kExtendedKeys[] = {
    {KEY_UP, 0x48},    {KEY_DOWN, 0x50},  {KEY_LEFT, 0x4B},  {KEY_RIGHT, 0x4D},
    {KEY_HOME, 0x47},  {KEY_END, 0x4F},   {KEY_PPAGE, 0x49}, {KEY_NPAGE, 0x51},
    {KEY_IC, 0x52},    {KEY_DC, 0x53},    {KEY_F(1), 0x3B},  {KEY_F(2), 0x3C},
    {KEY_F(3), 0x3D},  {KEY_F(4), 0x3E},  {KEY_F(5), 0x3F},  {KEY_F(6), 0x40},
    {KEY_F(7), 0x41},  {KEY_F(8), 0x42},  {KEY_F(9), 0x43},  {KEY_F(10), 0x44},
    {KEY_F(11), 0x85}, {KEY_F(12), 0x86},
};

// The scan codes of the printable ASCII characters 20h-7Eh on a US keyboard.
constexpr uint8_t kScanOfAscii[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28,  //  !"#$%&'
    0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // ()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,  // 01234567
    0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,  // 89:;<=>?
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // @ABCDEFG
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // HIJKLMNO
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // PQRSTUVW
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,  // XYZ[\]^_
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22,  // `abcdefg
    0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,  // hijklmno
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11,  // pqrstuvw
    0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,        // xyz{|}~
};

int KeyWord(uint8_t scanCode, uint8_t character) { return (scanCode << 8) | character; }

int DecodeKeyCode(uint32_t code) {
  if (code == KEY_ENTER) return KeyWord(0x1C, 0x0D);
  if (code == KEY_BACKSPACE) return KeyWord(0x0E, 0x08);
  for (const ExtendedKey& key : kExtendedKeys) {
    if (static_cast<uint32_t>(key.cursesKey) == code) return KeyWord(key.scanCode, 0);
  }
  return -1;  // resize, mouse and keys the PC keyboard lacks
}

int DecodeCharacter(uint32_t character) {
  switch (character) {
    case '\r':
    case '\n': return KeyWord(0x1C, 0x0D);
    case 0x1B: return KeyWord(0x01, 0x1B);
    case '\t': return KeyWord(0x0F, 0x09);
    case 0x08:
    case 0x7F: return KeyWord(0x0E, 0x08);
    default: break;
  }
  if (character >= 0x20 && character <= 0x7E) {
    return KeyWord(kScanOfAscii[character - 0x20], static_cast<uint8_t>(character));
  }
  if (character >= 1 && character <= 26) {
    // Ctrl with a letter: the letter's key.
    return KeyWord(kScanOfAscii['a' + character - 1 - 0x20], static_cast<uint8_t>(character));
  }
  int byte = UnicodeToCp852(static_cast<char32_t>(character));
  if (byte > 0x7F) return KeyWord(0, static_cast<uint8_t>(byte));
  return -1;
}

}  // namespace

int TermDecodeKey(uint32_t input, bool isKeyCode) {
  return isKeyCode ? DecodeKeyCode(input) : DecodeCharacter(input);
}

uint8_t TermScanCodeOf(uint16_t key) { return static_cast<uint8_t>(key >> 8); }

bool TermIsGreyKey(uint16_t key) {
  uint8_t scanCode = TermScanCodeOf(key);
  return (key & 0xFF) == 0 && scanCode >= 0x47 && scanCode <= 0x53;
}
