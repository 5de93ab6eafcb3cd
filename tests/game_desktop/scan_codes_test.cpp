#include "platform/sdl/scan_codes.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Bytes(int scancode, bool press) {
  uint8_t bytes[6];
  int count = Set1Bytes(scancode, press, bytes);
  return std::vector<int>(bytes, bytes + count);
}

struct KeyCase {
  const char* name;
  int scancode;
  std::vector<int> make;
  std::vector<int> release;
};

TEST(ScanCodes, KeysGiveTheirSet1MakeAndBreakBytes) {
  const KeyCase cases[] = {
      {"Esc", SDL_SCANCODE_ESCAPE, {0x01}, {0x81}},
      {"F3", SDL_SCANCODE_F3, {0x3D}, {0xBD}},
      {"F6", SDL_SCANCODE_F6, {0x40}, {0xC0}},
      {"F9", SDL_SCANCODE_F9, {0x43}, {0xC3}},
      {"F11", SDL_SCANCODE_F11, {0x57}, {0xD7}},
      {"A", SDL_SCANCODE_A, {0x1E}, {0x9E}},
      {"Z", SDL_SCANCODE_Z, {0x2C}, {0xAC}},
      {"1", SDL_SCANCODE_1, {0x02}, {0x82}},
      {"0", SDL_SCANCODE_0, {0x0B}, {0x8B}},
      {"Space", SDL_SCANCODE_SPACE, {0x39}, {0xB9}},
      {"Enter", SDL_SCANCODE_RETURN, {0x1C}, {0x9C}},
      {"left Ctrl", SDL_SCANCODE_LCTRL, {0x1D}, {0x9D}},
      {"left Alt", SDL_SCANCODE_LALT, {0x38}, {0xB8}},
      {"right Shift", SDL_SCANCODE_RSHIFT, {0x36}, {0xB6}},
      // The grey keys: E0h first, then the code of the key they copy.
      {"Up", SDL_SCANCODE_UP, {0xE0, 0x48}, {0xE0, 0xC8}},
      {"Left", SDL_SCANCODE_LEFT, {0xE0, 0x4B}, {0xE0, 0xCB}},
      {"Right", SDL_SCANCODE_RIGHT, {0xE0, 0x4D}, {0xE0, 0xCD}},
      {"Down", SDL_SCANCODE_DOWN, {0xE0, 0x50}, {0xE0, 0xD0}},
      {"Insert", SDL_SCANCODE_INSERT, {0xE0, 0x52}, {0xE0, 0xD2}},
      {"Delete", SDL_SCANCODE_DELETE, {0xE0, 0x53}, {0xE0, 0xD3}},
      {"Home", SDL_SCANCODE_HOME, {0xE0, 0x47}, {0xE0, 0xC7}},
      {"End", SDL_SCANCODE_END, {0xE0, 0x4F}, {0xE0, 0xCF}},
      {"Page Up", SDL_SCANCODE_PAGEUP, {0xE0, 0x49}, {0xE0, 0xC9}},
      {"Page Down", SDL_SCANCODE_PAGEDOWN, {0xE0, 0x51}, {0xE0, 0xD1}},
      {"right Ctrl", SDL_SCANCODE_RCTRL, {0xE0, 0x1D}, {0xE0, 0x9D}},
      {"right Alt", SDL_SCANCODE_RALT, {0xE0, 0x38}, {0xE0, 0xB8}},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, {0xE0, 0x1C}, {0xE0, 0x9C}},
      {"keypad /", SDL_SCANCODE_KP_DIVIDE, {0xE0, 0x35}, {0xE0, 0xB5}},
      // The arrows of the numeric pad: the same codes without the prefix.
      {"keypad 8", SDL_SCANCODE_KP_8, {0x48}, {0xC8}},
      {"keypad 4", SDL_SCANCODE_KP_4, {0x4B}, {0xCB}},
      {"keypad 6", SDL_SCANCODE_KP_6, {0x4D}, {0xCD}},
      {"keypad 2", SDL_SCANCODE_KP_2, {0x50}, {0xD0}},
      {"keypad *", SDL_SCANCODE_KP_MULTIPLY, {0x37}, {0xB7}},
      {"PrintScreen", SDL_SCANCODE_PRINTSCREEN, {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
      {"Pause", SDL_SCANCODE_PAUSE, {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}},
      {"a key the PC keyboard lacks", SDL_SCANCODE_F20, {}, {}},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(Bytes(c.scancode, true), c.make) << c.name;
    EXPECT_EQ(Bytes(c.scancode, false), c.release) << c.name;
  }
}

TEST(ScanCodes, EveryLetterAndDigitHasItsOwnCode) {
  bool seen[128] = {};
  for (int scancode = SDL_SCANCODE_A; scancode <= SDL_SCANCODE_0; ++scancode) {
    Set1Key key = Set1KeyOf(scancode);
    ASSERT_NE(key.code, 0) << scancode;
    EXPECT_FALSE(key.extended);
    EXPECT_LT(key.code, 0x80);
    EXPECT_FALSE(seen[key.code]) << "code " << int{key.code} << " twice";
    seen[key.code] = true;
  }
}

}  // namespace
